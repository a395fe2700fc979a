// The record reader and the positional record source over any file content,
// in small blocks and pieces so that records cross their edges. The reader
// must give exactly the records of a plain reading (LF ends a record, CR
// dropped, TAB to the next multiple of 8; what follows the last LF is a
// record or the end of the file, as the reader is told), whether each is
// taken or passed over. The source, piece after piece, must give every line
// once and whole, say where the file ends in a line without its line end,
// and take a line's bytes as its record only where they are that record.
#include <fcntl.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/memory_files.h"
#include "textio/os_file.h"
#include "textio/record_reader.h"
#include "textio/record_rules.h"
#include "textio/record_source.h"

namespace {

void check_reader(int fd, std::string_view text, std::size_t block, std::uint8_t skips) {
  const auto unended =
      (block & 1u) != 0 ? textio::UnendedLine::is_record : textio::UnendedLine::ends_file;
  const fuzz::ReferenceRecords expected(text, unended);
  textio::detail::RecordReader reader(fd, unended, block);
  std::size_t taken = 0;
  for (;; ++taken) {
    const bool pass_over = (skips >> (taken % 8)) & 1u;
    if (pass_over) {
      if (!reader.skip()) break;
      continue;
    }
    std::string_view record;
    if (!reader.next(record)) break;
    FUZZ_CHECK(taken < expected.size());
    FUZZ_CHECK(record == expected[taken]);
  }
  FUZZ_CHECK(taken == expected.size());
}

// A line's bytes taken as its record must be that record, and a line without
// TAB must be taken so unless a CR stands before its last character.
FUZZ_REFERENCE void check_as_is(std::string_view line, std::optional<std::string_view> as_is) {
  static fuzz::Scratch scratch;
  const std::string_view cleaned = fuzz::clean_record(line, scratch);
  if (as_is) FUZZ_CHECK(*as_is == cleaned);
  // Sizes and characters through plain locals: the library's inline calls
  // would not be inlined into this uninstrumented code.
  const char* p = line.data();
  const std::size_t size = line.size();
  bool tab = false;
  bool inner_cr = false;
  for (std::size_t i = 0; i < size; ++i) {
    tab = tab || p[i] == '\t';
    inner_cr = inner_cr || (p[i] == '\r' && i + 1 < size);
  }
  if (!tab) FUZZ_CHECK(as_is.has_value() == !inner_cr);
}

// The records of one piece, from the line that begins at `at` in `text` on:
// each must be that line, whole. Returns where the line after them begins.
FUZZ_REFERENCE std::size_t check_piece(const textio::RecordPiece& piece, std::string_view text,
                                       std::size_t at) {
  const char* const file = text.data();
  const char* const end = file + text.size();
  const std::size_t count = piece.count();
  for (std::size_t r = 0; r < count; ++r) {
    const char* begin = file + at;
    const char* lf =
        static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
    FUZZ_CHECK(lf != nullptr);
    const std::string_view line(begin, static_cast<std::size_t>(lf - begin));
    const std::string_view taken = piece.record(r);
    FUZZ_CHECK(taken.size() == line.size() && std::memcmp(taken.data(), begin, line.size()) == 0);
    check_as_is(line, textio::unchanged_record(line, true));
    at = static_cast<std::size_t>(lf - file) + 1;
  }
  return at;
}

void check_source(int fd, std::string_view text, std::int64_t piece_size) {
  using Tail = textio::RecordPiece::Tail;
  const textio::RecordSource source(fd, 0);
  textio::RecordPiece piece;
  std::size_t at = 0;  // where the next line begins in `text`
  bool unended = false;
  for (std::int64_t n = 0;; ++n) {
    source.read_piece(n * piece_size, piece_size, piece);
    FUZZ_CHECK(piece.tail != Tail::unreadable && piece.tail != Tail::too_long);
    if (piece.count() > 0) FUZZ_CHECK(piece.offset == static_cast<std::int64_t>(at));
    at = check_piece(piece, text, at);
    if (piece.tail == Tail::unended) unended = true;
    if (piece.tail != Tail::more) break;
  }
  FUZZ_CHECK(text.find('\n', at) == std::string_view::npos);
  FUZZ_CHECK(unended == (at < text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::keep_process_alive();
  fuzz::Input input(data, size);
  const std::size_t block = 1u + input.byte() % 64u;
  const std::uint8_t skips = input.byte();
  fuzz::MemoryFiles::installed().fill("mem:text", input.rest());
  const int fd = textio::os::open_file("mem:text", O_RDONLY);
  FUZZ_CHECK(fd >= 0);
  check_reader(fd, input.rest(), block, skips);
  // Pieces far smaller than a read-on would make every piece read on.
  check_source(fd, input.rest(), static_cast<std::int64_t>(64 * block));
  textio::os::close_file(fd);
  return 0;
}
