// Records made away from any unit, for instance on worker threads, and sent to
// a unit later in one piece: the unit receives exactly what the same write
// statements on it would have written, through the same engine. A block is
// used by one thread at a time; different blocks may be made at once.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "textio/grow_buffer.h"
#include "textio/io_error.h"
#include "textio/textio.h"

namespace textio {

class RecordBlock {
 public:
  // One formatted write statement into the block. A statement that fails is
  // kept, to be reported when the block is sent; later ones are not made.
  void write(std::string_view format, std::initializer_list<OutItem> items);
  void clear();

 private:
  friend void write_block(int unit, const RecordBlock& block);
  detail::GrowBuffer text_;
  std::optional<detail::IoFailure> failure_;
};

// Sends the block's records to the unit; then, if one of its statements
// failed, reports that statement as a write on the unit.
void write_block(int unit, const RecordBlock& block);

}  // namespace textio
