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
  const std::vector<std::string> expected = fuzz::reference_records(text, unended);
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
    for (std::size_t r = 0; r < piece.count(); ++r) {
      const std::size_t lf = text.find('\n', at);
      FUZZ_CHECK(lf != std::string_view::npos);
      const std::string_view line = text.substr(at, lf - at);
      FUZZ_CHECK(piece.record(r) == line);
      const auto as_is = textio::unchanged_record(line, true);
      const std::string cleaned = fuzz::clean_record(line);
      if (as_is) FUZZ_CHECK(*as_is == cleaned);
      if (line.find('\t') == std::string_view::npos) {
        const std::size_t inner_cr = line.substr(0, line.empty() ? 0 : line.size() - 1).find('\r');
        FUZZ_CHECK(as_is.has_value() == (inner_cr == std::string_view::npos));
      }
      at = lf + 1;
    }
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
