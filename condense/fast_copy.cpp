#include "condense/fast_copy.h"

#include "condense/parallel_row_scanner.h"
#include "condense/plain_copy.h"
#include "condense/row_writer.h"
#include "condense/units.h"
#include "textio/record_source.h"
#include "textio/textio.h"
#include "textio/unit_file.h"

namespace condense {

namespace {

// The general reader goes on from the start of the row the scanner gave up on.
// Rows are flushed before each read, so a read that ends the run leaves every
// row before it in the file.
void copy_rest_with_general_reader(std::int64_t lines_before_row,
                                   std::span<std::int32_t, kRowValues> DATA, FileSummary& summary,
                                   RowWriter& writer) {
  for (std::int64_t line = 0; line < lines_before_row; ++line) textio::skip_record(kRawUnit);
  for (;;) {
    writer.flush();
    if (textio::read_free(kRawUnit, {std::span<std::int32_t>(DATA)},
                          {.error = false, .end = true}) != textio::ReadStatus::done) {
      return;
    }
    summary.add_row(DATA);
    writer.put(DATA);
  }
}

}  // namespace

void copy_rows(std::span<std::int32_t, kRowValues> DATA, FileSummary& summary) {
  const auto raw = textio::RecordSource::of_unit(kRawUnit);
  const auto output = textio::unit_output(kCondensedUnit);
  if (!raw || !output) {
    copy_rows_plain(DATA, summary);
    return;
  }
  ParallelRowScanner scanner(*raw);
  RowWriter writer(*output);
  for (;;) {
    const ScanResult result = scanner.next_row(DATA);
    if (result == ScanResult::row) {
      summary.add_row(DATA);
      writer.put(DATA);
      continue;
    }
    if (result == ScanResult::unusual) {
      copy_rest_with_general_reader(scanner.lines_before_row(), DATA, summary, writer);
    }
    writer.close();
    return;
  }
}

}  // namespace condense
