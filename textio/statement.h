// The statement drivers, over any record sink (a unit or an internal record)
// and any record source. Each throws IoFailure; the public calls turn that
// into a branch or the report.
#pragma once

#include <span>
#include <string_view>

#include "textio/grow_buffer.h"
#include "textio/internal_only.h"
#include "textio/textio.h"

namespace textio::detail {

class RecordSink {
 public:
  // Where the current record is built (appended to).
  virtual GrowBuffer& record() = 0;
  // Ends the current record and starts the next.
  virtual void end_record(bool line_end) = 0;

 protected:
  ~RecordSink() = default;
};

class RecordSource {
 public:
  // The next record; throws end_of_file when there is none.
  virtual std::string_view next() = 0;

 protected:
  ~RecordSource() = default;
};

void formatted_write(RecordSink& sink, std::string_view format, std::span<const OutItem> items);
void formatted_read(RecordSource& source, std::string_view format, std::span<const InItem> items);
void free_write(RecordSink& sink, std::span<const OutItem> items);
void free_read(RecordSource& source, std::span<const InItem> items);

}  // namespace textio::detail
