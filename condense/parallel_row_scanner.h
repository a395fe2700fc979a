// The raw row scanner's work shared among the cores: the file is read in
// pieces by several threads at once, each taking the values of the lines that
// begin in its piece, while the calling thread puts rows together from the
// lines in file order. Rows, values left in DATA, line counts and the input it
// leaves to the general reader are exactly those of RawRowScanner.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "condense/file_summary.h"
#include "condense/raw_row_scanner.h"

namespace condense {

class ParallelRowScanner {
 public:
  // `piece_bytes` is what one thread takes at a time; tests make it small so
  // that lines cross many pieces and batches.
  explicit ParallelRowScanner(std::int64_t piece_bytes = std::int64_t{512} << 10)
      : piece_bytes_(piece_bytes) {}
  ParallelRowScanner(const ParallelRowScanner&) = delete;
  ParallelRowScanner& operator=(const ParallelRowScanner&) = delete;
  ~ParallelRowScanner();

  // False when the file cannot be opened.
  bool open(const std::string& name);

  ScanResult next_row(std::span<std::int32_t, kRowValues> DATA);

  // The number of lines before the row that `next_row` last began.
  std::int64_t lines_before_row() const {
    return sequential_ ? sequential_->lines_before_row() : row_first_line_;
  }

  // The values of the lines of one piece of the file.
  struct Piece {
    std::unique_ptr<std::int32_t[]> values;  // the first value_count hold values
    std::size_t value_count = 0;
    std::size_t capacity = 0;
    std::vector<std::uint32_t> line_value_ends;  // one past each line's last value
    std::vector<bool> line_unusual;              // input after the values taken
    bool file_ended = false;                     // no line begins after this piece
  };

 private:
  void start_batch();
  bool next_line();  // false at the end of the file

  std::int64_t piece_bytes_;
  std::unique_ptr<RawRowScanner> sequential_;  // for a file that is not a regular one
  int fd_ = -1;
  std::int64_t next_offset_ = 0;  // where the next batch begins
  std::vector<Piece> current_, coming_;
  std::future<void> parsing_;
  std::vector<std::vector<char>> buffers_;  // one per worker

  // The line being taken: piece, line within it, next value within the piece.
  std::size_t piece_ = 0, line_ = 0, value_ = 0;
  bool have_line_ = false;
  std::int64_t lines_ = 0;
  std::int64_t row_first_line_ = 0;
};

}  // namespace condense
