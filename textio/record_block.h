// Records made away from any unit, for instance on worker threads, and sent to
// a unit later in one piece: the unit receives exactly what the same write
// statements on it would have written, through the same engine. A block is
// used by one thread at a time; different blocks may be made at once.
#pragma once

#include <exception>
#include <initializer_list>
#include <string_view>

#include "textio/grow_buffer.h"
#include "textio/textio.h"

namespace textio {

class RecordBlock {
 public:
  // One formatted write statement into the block. A statement that fails is
  // kept, to be reported when the block is sent; later ones are not made.
  void write(std::string_view format, std::initializer_list<OutItem> items);
  // Whole records, line ends included, that a converter has proved equal to
  // what the statement it stands for would make (a field copied because the
  // edit would write it unchanged): records by the thousand without a
  // statement each.
  void append_records(std::string_view records) { text_.append(records); }
  void clear();

  // The characters made so far, and a way back to an earlier count: a
  // converter that gives up on a cell drops the records it began for it.
  std::size_t size() const { return text_.size(); }
  void cut(std::size_t size) {
    if (size < text_.size()) text_.resize_down(size);
  }

 private:
  friend void write_block(int unit, const RecordBlock& block);
  detail::GrowBuffer text_;
  std::exception_ptr failure_;  // the failed statement's, to be reported
};

// Sends the block's records to the unit; then, if one of its statements
// failed, reports that statement as a write on the unit.
void write_block(int unit, const RecordBlock& block);

}  // namespace textio
