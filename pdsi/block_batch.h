// The cell blocks of an scPDSI data file, a batch at a time: the batch's bytes
// are read and its records found on every core, then its cells are judged and
// the lines and year records of the accepted ones made on every core, ready to
// be sent to the units in file order.
//
// A batch takes only blocks that the plain scan would read in just this way.
// It ends before the first block that is cut short by the end of the file, is
// larger than a batch, or holds anything unusual in a record the plain scan
// reads (a header or wanted year record that cannot be read, a TAB, a CR
// anywhere but before the line end); the plain scan goes on from there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdsi/cell_search.h"
#include "textio/record_block.h"
#include "textio/worker_pool.h"

namespace terravex::pdsi {

inline constexpr std::size_t kNoBlock = std::numeric_limits<std::size_t>::max();
inline constexpr std::size_t kBatchBytes = std::size_t{4} << 20;

// A run of neighbouring blocks and what their accepted cells write, made by
// one worker.
struct BlockPiece {
  std::size_t first_block = 0;
  std::size_t end_block = 0;
  std::size_t declined = kNoBlock;  // the first block it leaves to the plain scan
  std::int32_t first_number = 0;    // NUMGRID before its first accepted cell
  std::int32_t accepted = 0;        // cells it made
  textio::RecordBlock console, series, cell_list;
  // The last year record it converted, as it stands in the file, for IDATA2.
  std::optional<std::string_view> last_year_record;
};

enum class BatchEnd { more, end_of_file, hand_over };

struct BlockBatch {
  std::unique_ptr<char[]> text;  // the batch's bytes, from a block's header record on
  std::size_t size = 0;
  std::vector<std::vector<std::uint32_t>> slice_line_ends;  // per slice read
  std::vector<std::uint32_t> line_ends;                     // offsets of every LF
  std::vector<CellHeader> cells;                            // per complete block
  std::vector<char> accepted;                               // per complete block
  std::vector<BlockPiece> pieces;
  std::size_t taken = 0;  // the blocks the pieces stand for, from the first
  BatchEnd end = BatchEnd::more;
};

class BlockBatches {
 public:
  // The file `fd` from byte `start`, which begins a cell block; cells are
  // numbered on from NUMGRID. `batch_bytes` is what a batch reads anew;
  // tests make it small, so that blocks cross many batches.
  BlockBatches(const CellSearch& search, int fd, std::int64_t start, std::int32_t NUMGRID,
               std::size_t batch_bytes = kBatchBytes);

  // Makes the next batch into `batch`, going on after the one made before.
  // Uses every core; call from one thread at a time (any one).
  void make(BlockBatch& batch);

  // Blocks taken by the batches made so far, from `start`.
  std::int64_t blocks_taken() const { return blocks_taken_; }

 private:
  void read_and_find_lines(BlockBatch& b, bool& file_ended, bool& read_failed);
  std::string_view line(const BlockBatch& b, std::size_t n) const;
  void judge(BlockBatch& b, BlockPiece& piece) const;
  void convert(BlockBatch& b, BlockPiece& piece) const;
  // One wanted year record as it stands in the file, the `year`-th of the
  // span; false when the plain scan must read it.
  bool convert_year(std::string_view record, std::size_t year, textio::RecordBlock& series) const;

  const CellSearch& search_;
  int fd_;
  std::int64_t next_offset_;  // the first byte not yet read
  std::int32_t numgrid_;
  std::int64_t blocks_taken_ = 0;
  std::size_t block_records_;
  std::size_t batch_bytes_;
  // The most an unfinished block may carry into the next batch; a larger
  // block is left to the plain scan.
  std::size_t largest_carry_;
  std::vector<std::string> year_prefix_;  // " yyyy" of each wanted year
  std::string carry_;                     // the unfinished block after the last batch
  textio::WorkerPool pool_;
};

}  // namespace terravex::pdsi
