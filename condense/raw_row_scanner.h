// Reads the rows of a raw data file in large blocks with a hand-written integer
// scanner. It takes only plain input: unsigned or minus-signed integers
// separated by blanks, TABs and line ends, CR anywhere. Anything else (commas,
// slashes, repeats, quotes, letters, numbers too big) it leaves to the text
// layer's free-form read, from the start of the row where it met it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "condense/file_summary.h"

namespace condense {

enum class ScanResult {
  row,      // 720 values taken, the rest of their last line passed over
  end,      // the file ended before the row was complete
  unusual,  // input left to the general reader: see `lines_before_row`
};

class RawRowScanner {
 public:
  RawRowScanner() = default;
  RawRowScanner(const RawRowScanner&) = delete;
  RawRowScanner& operator=(const RawRowScanner&) = delete;
  ~RawRowScanner();

  // False when the file cannot be opened for reading.
  bool open(const std::string& name);

  // Reads the next row into `DATA`. Values are stored as they are taken, just
  // as the general reader stores them, so a row it gives up on leaves in
  // `DATA` only what the general reader will store there again.
  ScanResult next_row(std::span<std::int32_t, kRowValues> DATA);

  // The number of lines before the row that `next_row` last began.
  std::int64_t lines_before_row() const { return row_first_line_; }

 private:
  enum class Refill { lines, end, unusual };

  // Moves the unfinished last line to the front and reads on until the buffer
  // holds at least one whole line.
  Refill refill();

  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t next_ = 0;       // the next character to scan
  std::size_t lines_end_ = 0;  // one past the last line end in the buffer
  std::size_t filled_ = 0;     // characters in the buffer
  bool at_end_of_file_ = false;
  std::int64_t lines_ = 0;  // line ends passed
  std::int64_t row_first_line_ = 0;
};

}  // namespace condense
