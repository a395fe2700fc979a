#include "extract/grid_loader_fast.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <span>
#include <vector>

#include "textio/int_field.h"
#include "textio/parallel_for.h"
#include "textio/record_rules.h"

namespace terravex {

namespace {

using Tail = textio::RecordPiece::Tail;

constexpr std::int64_t kChunksPerRound = 128;  // chunks searched between two conversions
constexpr std::int64_t kCondensedRecordBytes = 3602;
// A condensed record is 3601 bytes; a chunk of far shorter lines on average is
// no condensed file, and the plain reader takes it without a large index.
constexpr std::int64_t kMaxLineBytes = 256;
constexpr std::int64_t kRecordsPerMonth = 360;
constexpr std::int64_t kRecordsPerYear = 12 * kRecordsPerMonth;
constexpr std::int64_t kFieldWidth = RowLayout::kFieldWidth;

// A wanted record: where it begins, its length up to the line end, and the
// grid cell of IDATA it fills.
struct WantedRecord {
  std::int64_t begin;
  std::int64_t length;
  int I, P, J;
};

class FastLoad {
 public:
  FastLoad(const textio::RecordSource& records, const LoadWindow& w, GridStore& idata,
           std::int64_t chunk_bytes)
      : reader_(records, chunk_bytes),
        window_(w),
        idata_(idata),
        max_line_ends_(static_cast<std::size_t>(chunk_bytes / kMaxLineBytes + 1)),
        buffers_(reader_.workers()) {
    needed_ = std::int64_t{w.skip_records} + kRecordsPerYear * w.years;
    const std::size_t runs = w.fields.run_count;
    field_bytes_ = w.fields.runs[runs - 1].end();
  }

  bool run() {
    const std::int64_t start = reader_.source().start();
    std::int64_t next_record_begin = start;
    std::int64_t chunk = 0;
    while (records_ < needed_) {
      // Enough chunks for the records still wanted, at the record length seen
      // so far, so that little is read beyond the last of them.
      const std::int64_t record_bytes =
          records_ > 0 ? (next_record_begin - start) / records_ + 1 : kCondensedRecordBytes;
      const std::int64_t bytes = (needed_ - records_) * record_bytes;
      const std::size_t chunks = static_cast<std::size_t>(
          std::clamp<std::int64_t>(bytes / reader_.piece_size() + 1, 1, kChunksPerRound));
      if (!index_round(chunk, chunks, next_record_begin)) return false;
      if (!convert_round()) return false;
      if (at_end_) break;
      chunk += static_cast<std::int64_t>(chunks);
    }
    return records_ >= needed_;
  }

 private:
  struct Chunk {
    std::int64_t offset = 0;               // of its first record
    std::vector<std::uint32_t> line_ends;  // of the records that begin in it
    Tail tail = Tail::more;
    bool too_many = false;
  };

  // Finds the records of the next chunks in parallel, then numbers them in
  // file order and notes the wanted ones.
  bool index_round(std::int64_t first, std::size_t count, std::int64_t& next_record_begin) {
    chunks_.resize(count);
    reader_.read(first, count, [&](std::size_t n, const textio::RecordPiece& piece) {
      Chunk& chunk = chunks_[n];
      chunk.offset = piece.offset;
      chunk.tail = piece.tail;
      chunk.too_many = piece.count() > max_line_ends_;
      chunk.line_ends.assign(piece.line_ends.begin(),
                             chunk.too_many ? piece.line_ends.begin() : piece.line_ends.end());
    });
    wanted_.clear();
    for (std::size_t n = 0; n < count && records_ < needed_; ++n) {
      const Chunk& chunk = chunks_[n];
      if (chunk.too_many || chunk.tail == Tail::too_long || chunk.tail == Tail::unreadable) {
        return false;
      }
      for (const std::uint32_t line_end : chunk.line_ends) {
        if (records_ >= needed_) break;
        const std::int64_t end = chunk.offset + line_end;
        note_record(next_record_begin, end - next_record_begin);
        next_record_begin = end + 1;
      }
      if (chunk.tail != Tail::more) {
        at_end_ = true;
        break;
      }
    }
    return true;
  }

  void note_record(std::int64_t begin, std::int64_t length) {
    const std::int64_t index = records_++;
    if (index < window_.skip_records) return;
    const std::int64_t in_span = index - window_.skip_records;
    const int J = static_cast<int>(in_span % kRecordsPerMonth) + 1;
    if (J < window_.first_row || J > window_.last_row) return;
    const int P = static_cast<int>(in_span / kRecordsPerMonth % 12) + 1;
    const int I = static_cast<int>(in_span / kRecordsPerYear) + 1;
    wanted_.push_back({begin, length, I, P, J});
  }

  // Converts the wanted records of the round in parallel: neighbouring records
  // are read together, up to a chunk at a time.
  bool convert_round() {
    if (wanted_.empty()) return true;
    std::vector<std::size_t> group_starts;
    std::int64_t group_begin = 0;
    for (std::size_t n = 0; n < wanted_.size(); ++n) {
      const WantedRecord& r = wanted_[n];
      const bool follows = n > 0 && wanted_[n - 1].begin + wanted_[n - 1].length + 1 == r.begin;
      if (n == 0 || !follows || r.begin + bytes_needed(r) - group_begin > reader_.piece_size()) {
        group_starts.push_back(n);
        group_begin = r.begin;
      }
    }
    group_starts.push_back(wanted_.size());
    std::atomic<bool> declined{false};
    textio::parallel_for(
        reader_.workers(), group_starts.size() - 1, [&](unsigned worker, std::size_t g) {
          if (declined) return;
          const std::span<const WantedRecord> group(wanted_.data() + group_starts[g],
                                                    group_starts[g + 1] - group_starts[g]);
          const std::int64_t begin = group.front().begin;
          const std::int64_t size = group.back().begin + bytes_needed(group.back()) - begin;
          std::vector<char>& buffer = buffers_[worker];
          buffer.resize(std::max(buffer.size(), static_cast<std::size_t>(size)));
          if (reader_.source().read(buffer.data(), size, begin) != size) {
            declined = true;
            return;
          }
          for (const WantedRecord& r : group) {
            if (!convert_record(buffer.data() + (r.begin - begin), r)) {
              declined = true;
              return;
            }
          }
        });
    return !declined;
  }

  // The bytes of a record that hold its wanted fields (all of a shorter record).
  std::int64_t bytes_needed(const WantedRecord& r) const {
    return std::min(r.length, field_bytes_);
  }

  bool convert_record(const char* bytes, const WantedRecord& r) {
    const std::int64_t length = bytes_needed(r);
    // Columns count in the record as the unit takes it in.
    const auto text =
        textio::unchanged_record({bytes, static_cast<std::size_t>(length)}, length == r.length);
    if (!text) return false;
    for (std::size_t which = 0; which < window_.fields.run_count; ++which) {
      if (!convert_run(*text, window_.fields.runs[which],
                       idata_.run(r.I, r.P, r.J, static_cast<int>(which)))) {
        return false;
      }
    }
    return true;
  }

  // A record that ends early reads as if filled with blanks: a field cut
  // short, or past the end, is scanned as far as it goes.
  static bool convert_run(std::string_view text, const RowLayout::Run& run,
                          std::span<std::int16_t> target) {
    if (target.size() != static_cast<std::size_t>(run.fields)) return false;
    std::size_t at = static_cast<std::size_t>(run.offset());
    for (std::int16_t& element : target) {
      const std::string_view field =
          at < text.size() ? text.substr(at, kFieldWidth) : std::string_view();
      std::int64_t value = 0;
      if (textio::scan_int_field(field, value) != textio::IntScan::ok ||
          value < std::numeric_limits<std::int16_t>::min() ||
          value > std::numeric_limits<std::int16_t>::max()) {
        return false;
      }
      element = static_cast<std::int16_t>(value);
      at += kFieldWidth;
    }
    return true;
  }

  textio::PieceReader reader_;
  const LoadWindow& window_;
  GridStore& idata_;
  const std::size_t max_line_ends_;
  std::int64_t needed_ = 0;
  std::int64_t field_bytes_ = 0;
  std::vector<std::vector<char>> buffers_;  // one per worker, for the conversion
  std::vector<Chunk> chunks_;
  std::vector<WantedRecord> wanted_;
  std::int64_t records_ = 0;
  bool at_end_ = false;
};

// The shapes of window the plain reader takes in the way converted here: rows
// that add up to 360 records a month, and column runs within the row record,
// in the order of IDATA, that hold a field each; a second run follows one
// that starts the record, as the row read format reads them.
bool plain_window(const LoadWindow& w) {
  if (w.skip_records < 0 || w.years < 1) return false;
  if (w.first_row < 1 || w.last_row > 360 || w.last_row < w.first_row - 1) return false;
  if (w.last_row < w.first_row) return true;  // no region read at all
  if (w.fields.run_count == 2 && w.fields.runs[0].first_column != 1) return false;
  std::int64_t column = 1;
  for (std::size_t which = 0; which < w.fields.run_count; ++which) {
    const RowLayout::Run& run = w.fields.runs[which];
    if (run.first_column < column || run.fields < 1 ||
        run.first_column + run.fields - 1 > RowLayout::kColumns) {
      return false;
    }
    column = run.first_column + run.fields;
  }
  return true;
}

}  // namespace

bool load_window_fast(const textio::RecordSource& records, const LoadWindow& window,
                      GridStore& idata, std::int64_t chunk_bytes) {
  // A chunk must hold the wanted fields of a record.
  if (chunk_bytes < 4096 || !plain_window(window)) return false;
  try {
    return FastLoad(records, window, idata, chunk_bytes).run();
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace terravex
