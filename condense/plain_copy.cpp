#include "condense/plain_copy.h"

#include "textio/textio.h"

namespace condense {

void copy_rows_plain(std::span<std::int32_t, kRowValues> DATA, FileSummary& summary) {
  // The end of the file inside a row drops that row; an unreadable value has
  // no branch and ends the run with the report.
  while (textio::read_free(kRawUnit, {std::span<std::int32_t>(DATA)},
                           {.error = false, .end = true}) == textio::ReadStatus::done) {
    summary.add_row(DATA);
    textio::write(kCondensedUnit, kRowFormat, {std::span<const std::int32_t>(DATA)});
  }
}

}  // namespace condense
