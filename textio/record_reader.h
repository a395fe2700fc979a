// Input records of one file descriptor, taken through a large buffer. A record
// ends at LF; a CR is dropped wherever it stands; a TAB becomes blanks up to
// the next column that is a multiple of 8. Characters after the last LF are
// the last record, or, in a file of fixed fields, no record. CR and TAB are
// handled here, once, when a line is taken in.
#pragma once

#include <sys/types.h>

#include <string_view>

#include "textio/grow_buffer.h"
#include "textio/internal_only.h"
#include "textio/textio.h"

namespace textio::detail {

class RecordReader {
 public:
  static constexpr std::size_t kBlock = 1 << 20;
  // The first read's size, one step of the buffer. A unit opened on a short
  // file (an answer script, a list of names) never needs a large buffer, and
  // a program that opens many of them pays for none; a large file reaches
  // `block` after a few reads, each twice the last one that was filled.
  static constexpr std::size_t kFirstBlock = GrowBuffer::kStep;

  RecordReader(int fd, UnendedLine unended, std::size_t block = kBlock)
      : fd_(fd),
        block_(block),
        next_read_(block < kFirstBlock ? block : kFirstBlock),
        unended_line_is_record_(unended == UnendedLine::is_record) {}

  // Takes the next record; false at the end of the file. The view stays valid
  // until the next call. Throws IoFailure on a system error.
  bool next(std::string_view& record);

  // Passes over the next record without looking at it (no conversion, no
  // copy: only the search for its line end). False at the end of the file.
  bool skip();

  // File offset of the first byte not yet taken.
  off_t consumed() const { return base_offset_ + static_cast<off_t>(begin_); }

 private:
  // Reads more after what is buffered; false when the file has ended.
  bool fill();
  std::string_view clean(std::string_view raw);

  int fd_;
  std::size_t block_;      // the largest read
  std::size_t next_read_;  // grows to block_
  GrowBuffer buffer_;
  std::size_t begin_ = 0;  // first byte of buffer_ not yet taken
  off_t base_offset_ = 0;  // file offset of buffer_[0]
  bool ended_ = false;
  bool unended_line_is_record_;
  GrowBuffer line_;  // a record that holds a CR or a TAB, cleaned
};

}  // namespace textio::detail
