// The fast scan: batches of cell blocks made on every core, one batch ahead of
// the one being written, and the plain scan from the first block they leave.
#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "pdsi/block_batch.h"
#include "pdsi/cell_search.h"
#include "textio/record_block.h"
#include "textio/record_source.h"
#include "textio/textio.h"

namespace terravex::pdsi {

namespace {

// Sends a batch's records to the units in file order, each unit receiving what
// the plain scan's statements would have written to it.
void send(const CellSearch& search, const BlockBatch& batch, std::int32_t& NUMGRID) {
  std::optional<std::string_view> last_year_record;
  for (const BlockPiece& piece : batch.pieces) {
    textio::write_block(textio::kConsole, piece.console);
    textio::write_block(search.OU1, piece.series);
    textio::write_block(search.OU2, piece.cell_list);
    NUMGRID += piece.accepted;
    if (piece.last_year_record) last_year_record = piece.last_year_record;
  }
  // IDATA2 holds the last year record read, as after the plain scan.
  if (last_year_record) {
    std::array<std::int32_t, 12> wide{};
    textio::read_internal(*last_year_record, kYearRecordFormat, {std::span<std::int32_t>(wide)},
                          {.error = true, .end = true});
    narrow_year_record(wide, search.record);
  }
}

// Batches made on a thread of their own, one ahead of the batch being sent:
// batch n goes into slot n % 2 once batch n - 2 has been sent from it.
class BatchPipeline {
 public:
  explicit BatchPipeline(BlockBatches& batches)
      : batches_(batches), maker_([this](std::stop_token stop) { make_all(stop); }) {}
  ~BatchPipeline() {
    maker_.request_stop();
    changed_.notify_all();
  }

  // Batch n, once made.
  const BlockBatch& made(std::size_t n) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return made_ > n; });
    return slots_[n % 2];
  }
  // Batch n has been sent: its slot may take the batch after next.
  void sent(std::size_t n) {
    {
      std::lock_guard lock(mutex_);
      sent_ = n + 1;
    }
    changed_.notify_all();
  }

 private:
  void make_all(std::stop_token stop) {
    for (std::size_t n = 0;; ++n) {
      {
        std::unique_lock lock(mutex_);
        if (!changed_.wait(lock, stop, [&] { return n < sent_ + 2; })) return;
      }
      batches_.make(slots_[n % 2]);
      const bool last = slots_[n % 2].end != BatchEnd::more;
      {
        std::lock_guard lock(mutex_);
        made_ = n + 1;
      }
      changed_.notify_all();
      if (last) return;
    }
  }

  BlockBatches& batches_;
  std::array<BlockBatch, 2> slots_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::size_t made_ = 0;  // batches made
  std::size_t sent_ = 0;  // batches sent
  std::jthread maker_;    // last: joined before the members it uses go
};

// The fast scan takes the file only where the plain one would write the same:
// a file read by position, whole year records, and units of their own.
bool fast_scan_fits(const CellSearch& search) {
  const int units[] = {search.IU, search.OU1, search.OU2, textio::kConsole};
  for (std::size_t i = 0; i < std::size(units); ++i) {
    for (std::size_t j = i + 1; j < std::size(units); ++j) {
      if (units[i] == units[j]) return false;
    }
  }
  return search.record.size() == 12 && search.MSKIP >= 0 && search.MSKIP2 >= 0 &&
         search.YRMAX >= search.YRMIN;
}

}  // namespace

void scan_cells(const CellSearch& search, std::int32_t& NUMGRID, std::size_t batch_bytes) {
  const std::optional<textio::RecordSource> source = textio::RecordSource::of_unit(search.IU);
  if (!source || !fast_scan_fits(search)) return scan_cells_plain(search, NUMGRID);

  BlockBatches batches(search, *source, NUMGRID, batch_bytes > 0 ? batch_bytes : kBatchBytes);
  BatchEnd end = BatchEnd::more;
  if (batches.rest_fits_one_batch()) {
    // A short file is made and sent on this thread, a batch at a time should
    // it have grown.
    BlockBatch batch;
    while (end == BatchEnd::more) {
      batches.make(batch);
      send(search, batch, NUMGRID);
      end = batch.end;
    }
  } else {
    BatchPipeline pipeline(batches);
    for (std::size_t n = 0; end == BatchEnd::more; ++n) {
      const BlockBatch& batch = pipeline.made(n);
      send(search, batch, NUMGRID);
      end = batch.end;
      pipeline.sent(n);
    }
  }
  if (end == BatchEnd::end_of_file) return;

  // The unit itself has not moved: it passes over the blocks taken, and the
  // plain scan reads on from the block the batches left.
  const std::int64_t records = batches.blocks_taken() * (std::int64_t{search.MXLINE} + 1);
  for (std::int64_t n = 0; n < records; ++n) {
    if (textio::skip_record(search.IU, {.end = true}) == textio::ReadStatus::end) return;
  }
  scan_cells_plain(search, NUMGRID);
}

}  // namespace terravex::pdsi
