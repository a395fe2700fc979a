// The record reader over any file content, in small read blocks so that
// records cross block edges: it must give exactly the records of a plain
// reading (LF ends a record, CR dropped, TAB to the next multiple of 8; what
// follows the last LF is a record or the end of the file, as the reader is
// told), whether each is taken or passed over.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "textio/record_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::keep_process_alive();
  fuzz::Input input(data, size);
  const std::size_t block = 1u + input.byte() % 64u;
  const std::uint8_t skips = input.byte();
  const auto unended = (block & 1u) != 0 ? textio::UnendedLine::is_record
                                         : textio::UnendedLine::ends_file;
  static fuzz::MemoryFile file;
  file.fill(input.rest());

  const std::vector<std::string> expected = fuzz::reference_records(input.rest(), unended);
  textio::detail::RecordReader reader(file.fd(), unended, block);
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
  return 0;
}
