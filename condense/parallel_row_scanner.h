// Reads the rows of a raw data file in pieces on every core with a plain
// integer scanner: worker threads take the values of the lines that begin in
// their pieces, while the calling thread puts rows together from the lines in
// file order. It takes only plain input: unsigned or minus-signed integers
// separated by blanks, TABs and line ends, CR anywhere. Anything else (commas,
// slashes, repeats, quotes, letters, numbers too big, a last line without its
// line end, a line too long to take whole, a failed read) it leaves to the
// text layer's free-form read, from the start of the row where it met it.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <vector>

#include "condense/file_summary.h"
#include "textio/record_source.h"

namespace condense {

enum class ScanResult {
  row,      // 720 values taken, the rest of their last line passed over
  end,      // the file ended before the row was complete
  unusual,  // input left to the general reader: see `lines_before_row`
};

class ParallelRowScanner {
 public:
  // `piece_bytes` is what one thread takes at a time; tests make it small so
  // that lines cross many pieces and batches.
  explicit ParallelRowScanner(textio::RecordSource source,
                              std::int64_t piece_bytes = std::int64_t{512} << 10,
                              unsigned workers = textio::worker_count());
  ParallelRowScanner(const ParallelRowScanner&) = delete;
  ParallelRowScanner& operator=(const ParallelRowScanner&) = delete;
  ~ParallelRowScanner();

  // Reads the next row into `DATA`. Values are stored as they are taken, just
  // as the general reader stores them, so a row it gives up on leaves in
  // `DATA` only what the general reader will store there again.
  ScanResult next_row(std::span<std::int32_t, kRowValues> DATA);

  // The number of lines before the row that `next_row` last began.
  std::int64_t lines_before_row() const { return row_first_line_; }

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

  textio::PieceReader reader_;
  std::int64_t next_piece_ = 0;  // the first piece of the next batch
  std::vector<Piece> current_, coming_;
  std::future<void> parsing_;

  // The line being taken: piece, line within it, next value within the piece.
  std::size_t piece_ = 0, line_ = 0, value_ = 0;
  bool have_line_ = false;
  std::int64_t lines_ = 0;
  std::int64_t row_first_line_ = 0;
};

}  // namespace condense
