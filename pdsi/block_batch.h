// The cell blocks of an scPDSI data file, a batch at a time: the records that
// begin in the batch's bytes are read in slices on every core
// (textio/record_source.h), then its cells are judged and the lines and year
// records of the accepted ones made on every core, ready to be sent to the
// units in file order. A block cut off by the batch's end begins the next.
//
// A batch takes only blocks that the plain scan would read in just this way.
// It ends before the first block that is cut short by the end of the file, is
// larger than a batch, or holds anything unusual in a record the plain scan
// reads (a header or wanted year record that cannot be read, a TAB, a CR
// anywhere but before the line end); the plain scan goes on from there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdsi/cell_search.h"
#include "textio/record_block.h"
#include "textio/record_source.h"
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
  // What "(12i6)" reads of the last year record it converted, for IDATA2.
  std::optional<std::string_view> last_year_record;
};

enum class BatchEnd { more, end_of_file, hand_over };

struct BlockBatch {
  std::vector<textio::RecordPiece> slices;  // from a block's header record on
  // The batch's number of the first record of every slice it takes, and its
  // record count last.
  std::vector<std::size_t> first_record;
  std::vector<CellHeader> cells;  // per complete block
  std::vector<char> accepted;     // per complete block
  std::vector<BlockPiece> pieces;
  std::size_t taken = 0;  // the blocks the pieces stand for, from the first
  BatchEnd end = BatchEnd::more;
};

class BlockBatches {
 public:
  // The records of `source`, whose first begins a cell block; cells are
  // numbered on from NUMGRID. `batch_bytes` is what a batch reads; tests make
  // it small, so that blocks cross many batches.
  BlockBatches(const CellSearch& search, textio::RecordSource source, std::int32_t NUMGRID,
               std::size_t batch_bytes = kBatchBytes);

  // Makes the next batch into `batch`, going on after the one made before.
  // Uses every core for a batch of more than one slice; call from one thread
  // at a time (any one).
  void make(BlockBatch& batch);

  // Whether what is left of the file, as it stands, fits in one batch: then
  // there is nothing for a batch made ahead to overlap with.
  bool rest_fits_one_batch() const;

  // Blocks taken by the batches made so far, from the source's start.
  std::int64_t blocks_taken() const { return blocks_taken_; }

 private:
  // Reads the batch's slices; returns how its records end: `more` when the
  // batch's bytes end them.
  textio::RecordPiece::Tail read_slices(BlockBatch& b);
  void judge(BlockBatch& b, BlockPiece& piece) const;
  void convert(BlockBatch& b, BlockPiece& piece) const;
  // body(item) for every item from 0 to count - 1: on every core when
  // `spread`, else on the calling thread. The workers start at the first
  // pass that is spread.
  void share(bool spread, std::size_t count, const std::function<void(std::size_t)>& body);
  // One wanted year record as it stands in the file, the `year`-th of the
  // span, made into its series line: what "(12i6)" reads of it, or nothing
  // when the plain scan must read it.
  std::optional<std::string_view> convert_year(std::string_view record, std::size_t year,
                                               textio::RecordBlock& series) const;

  const CellSearch& search_;
  textio::RecordSource source_;
  std::int64_t next_offset_;  // where the next batch begins: a block's header record
  std::int32_t numgrid_;
  std::int64_t blocks_taken_ = 0;
  std::size_t block_records_;
  std::size_t batch_bytes_;
  std::vector<std::string> year_prefix_;      // " yyyy" of each wanted year
  std::unique_ptr<textio::WorkerPool> pool_;  // none for a file done in one slice
};

}  // namespace terravex::pdsi
