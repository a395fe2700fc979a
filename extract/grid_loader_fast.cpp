#include "extract/grid_loader_fast.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <span>
#include <vector>

#include "textio/parallel_for.h"
#include "textio/unit_file.h"

namespace terravex {

namespace {

using textio::parallel_for;
using textio::worker_count;

constexpr std::int64_t kChunksPerRound = 128;  // chunks searched between two conversions
constexpr std::int64_t kCondensedRecordBytes = 3602;
// A condensed record is 3601 bytes; a chunk of far shorter lines on average is
// no condensed file, and the plain reader takes it without a large index.
constexpr std::int64_t kMaxLineBytes = 256;
constexpr std::int64_t kRecordsPerMonth = 360;
constexpr std::int64_t kRecordsPerYear = 12 * kRecordsPerMonth;
constexpr std::int64_t kFieldWidth = 5;
constexpr std::int32_t kColumns = 720;


// One "i5" field as the plain read takes it: blanks anywhere are ignored, then
// an optional sign and digits; all blanks, or a sign alone, is 0. False for
// anything else (a comma too: it would move the fields after it).
bool convert_field(const char* field, std::int32_t& value) {
  std::int32_t magnitude = 0;
  bool negative = false;
  bool signed_or_digit = false;
  for (std::int64_t i = 0; i < kFieldWidth; ++i) {
    const char c = field[i];
    if (c == ' ') continue;
    if (c >= '0' && c <= '9') {
      magnitude = magnitude * 10 + (c - '0');
    } else if ((c == '-' || c == '+') && !signed_or_digit) {
      negative = c == '-';
    } else {
      return false;
    }
    signed_or_digit = true;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

// A wanted record: where it begins, its length up to the line end, and the
// grid cell of IDATA it fills.
struct WantedRecord {
  std::int64_t begin;
  std::int64_t length;
  int I, P, J;
};

class FastLoad {
 public:
  FastLoad(int fd, std::int64_t start, const LoadWindow& w, GridStore& idata,
           std::int64_t chunk_bytes)
      : fd_(fd),
        next_record_begin_(start),
        window_(w),
        idata_(idata),
        chunk_bytes_(chunk_bytes),
        chunk_(static_cast<std::size_t>(chunk_bytes)),
        max_line_ends_(chunk_ / static_cast<std::size_t>(kMaxLineBytes) + 1) {
    needed_ = std::int64_t{w.skip_records} + kRecordsPerYear * w.years;
    run1_ = std::max(0, w.last_col - w.first_col + 1);
    run2_ = w.wrapped ? std::max(0, w.last_col2 - w.first_col2 + 1) : 0;
    const std::int32_t last_column = run2_ > 0 ? w.last_col2 : w.last_col;
    field_bytes_ = kFieldWidth * last_column;
    workers_ = worker_count();
    buffers_.resize(workers_);
    for (auto& buffer : buffers_) buffer.resize(chunk_);
  }

  bool run() {
    const std::int64_t start = next_record_begin_;
    std::int64_t offset = start;
    while (records_ < needed_) {
      // Enough chunks for the records still wanted, at the record length seen
      // so far, so that little is read beyond the last of them.
      const std::int64_t record_bytes =
          records_ > 0 ? (next_record_begin_ - start) / records_ + 1 : kCondensedRecordBytes;
      const std::int64_t bytes = (needed_ - records_) * record_bytes;
      const std::size_t chunks =
          static_cast<std::size_t>(std::clamp<std::int64_t>(bytes / chunk_bytes_ + 1, 1, kChunksPerRound));
      if (!index_round(offset, chunks)) return false;
      if (!convert_round()) return false;
      if (at_end_) break;
      offset += static_cast<std::int64_t>(chunks * chunk_);
    }
    return records_ >= needed_;
  }

 private:
  struct Chunk {
    std::vector<std::uint32_t> line_ends;  // offsets of LF within the chunk
    std::int64_t size = 0;
    bool failed = false;  // unreadable, or too many line ends
  };

  // Finds the line ends of the next chunks in parallel.
  bool index_round(std::int64_t offset, std::size_t count) {
    chunks_.resize(count);
    parallel_for(workers_, count, [&](unsigned worker, std::size_t n) {
      Chunk& chunk = chunks_[n];
      chunk.line_ends.clear();
      chunk.failed = false;
      char* buffer = buffers_[worker].data();
      const std::int64_t at = offset + static_cast<std::int64_t>(n * chunk_);
      chunk.size = textio::read_at(fd_, buffer, static_cast<std::int64_t>(chunk_), at);
      if (chunk.size < 0) {
        chunk.failed = true;
        return;
      }
      const char* end = buffer + chunk.size;
      for (const char* p = buffer; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (p == nullptr) break;
        if (chunk.line_ends.size() == max_line_ends_) {
          chunk.failed = true;
          return;
        }
        chunk.line_ends.push_back(static_cast<std::uint32_t>(p - buffer));
      }
    });
    // Numbers the records in file order and notes the wanted ones.
    wanted_.clear();
    for (std::size_t n = 0; n < count && records_ < needed_; ++n) {
      const Chunk& chunk = chunks_[n];
      if (chunk.failed) return false;
      const std::int64_t chunk_begin = offset + static_cast<std::int64_t>(n * chunk_);
      for (const std::uint32_t line_end : chunk.line_ends) {
        if (records_ >= needed_) break;
        const std::int64_t end = chunk_begin + line_end;
        note_record(next_record_begin_, end - next_record_begin_);
        next_record_begin_ = end + 1;
      }
      if (chunk.size < chunk_bytes_) {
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
      if (n == 0 || !follows ||
          r.begin + bytes_needed(r) - group_begin > chunk_bytes_) {
        group_starts.push_back(n);
        group_begin = r.begin;
      }
    }
    group_starts.push_back(wanted_.size());
    std::atomic<bool> declined{false};
    parallel_for(workers_, group_starts.size() - 1, [&](unsigned worker, std::size_t g) {
      if (declined) return;
      const std::span<const WantedRecord> group(wanted_.data() + group_starts[g],
                                                group_starts[g + 1] - group_starts[g]);
      const std::int64_t begin = group.front().begin;
      const std::int64_t size = group.back().begin + bytes_needed(group.back()) - begin;
      char* buffer = buffers_[worker].data();
      if (textio::read_at(fd_, buffer, size, begin) != size) {
        declined = true;
        return;
      }
      for (const WantedRecord& r : group) {
        if (!convert_record(buffer + (r.begin - begin), r)) {
          declined = true;
          return;
        }
      }
    });
    return !declined;
  }

  // The bytes of a record that hold its wanted fields (all of a shorter record).
  std::int64_t bytes_needed(const WantedRecord& r) const { return std::min(r.length, field_bytes_); }

  bool convert_record(const char* bytes, const WantedRecord& r) {
    std::int64_t length = std::min(r.length, field_bytes_);
    // The CR of a CR LF line end; any other CR or a TAB would move the columns.
    if (length == r.length && length > 0 && bytes[length - 1] == '\r') --length;
    if (std::memchr(bytes, '\r', static_cast<std::size_t>(length)) != nullptr ||
        std::memchr(bytes, '\t', static_cast<std::size_t>(length)) != nullptr) {
      return false;
    }
    const std::string_view text(bytes, static_cast<std::size_t>(length));
    return convert_run(text, window_.first_col, idata_.run(r.I, r.P, r.J, 0)) &&
           (run2_ == 0 || convert_run(text, window_.first_col2, idata_.run(r.I, r.P, r.J, 1)));
  }

  static bool convert_run(std::string_view text, std::int32_t first_column,
                          std::span<std::int16_t> target) {
    const std::int64_t begin = kFieldWidth * (first_column - 1);
    const std::int64_t length = static_cast<std::int64_t>(text.size());
    const std::int64_t whole = std::clamp<std::int64_t>((length - begin) / kFieldWidth, 0,
                                                        static_cast<std::int64_t>(target.size()));
    const char* field = whole > 0 ? text.data() + begin : text.data();
    for (std::int64_t n = 0; n < whole; ++n, field += kFieldWidth) {
      if (!store(field, target[static_cast<std::size_t>(n)])) return false;
    }
    // A record that ends early reads as if filled with blanks.
    for (std::int64_t n = whole; n < static_cast<std::int64_t>(target.size()); ++n) {
      char padded[kFieldWidth];
      const std::int64_t at = begin + n * kFieldWidth;
      const std::int64_t present = std::clamp<std::int64_t>(length - at, 0, kFieldWidth);
      std::memset(padded, ' ', sizeof padded);
      if (present > 0) std::memcpy(padded, text.data() + at, static_cast<std::size_t>(present));
      if (!store(padded, target[static_cast<std::size_t>(n)])) return false;
    }
    return true;
  }

  static bool store(const char* field, std::int16_t& element) {
    std::int32_t value = 0;
    if (!convert_field(field, value) || value < INT16_MIN || value > INT16_MAX) return false;
    element = static_cast<std::int16_t>(value);
    return true;
  }

  int fd_;
  std::int64_t next_record_begin_;
  const LoadWindow& window_;
  GridStore& idata_;
  const std::int64_t chunk_bytes_;  // bytes read at once by one thread
  const std::size_t chunk_;
  const std::size_t max_line_ends_;
  std::int64_t needed_ = 0;
  std::int32_t run1_ = 0, run2_ = 0;
  std::int64_t field_bytes_ = 0;
  unsigned workers_ = 1;
  std::vector<std::vector<char>> buffers_;
  std::vector<Chunk> chunks_;
  std::vector<WantedRecord> wanted_;
  std::int64_t records_ = 0;
  bool at_end_ = false;
};

// The shapes of window the plain reader takes in the way converted here: rows
// that add up to 360 records a month, and column runs within the row record
// that the row read format reads in the order of IDATA.
bool plain_window(const LoadWindow& w) {
  if (w.skip_records < 0 || w.years < 1) return false;
  if (w.first_row < 1 || w.last_row > 360 || w.last_row < w.first_row - 1) return false;
  if (w.last_row < w.first_row) return true;  // no region read at all
  if (w.first_col < 1 || w.last_col < w.first_col || w.last_col > kColumns) return false;
  if (!w.wrapped) return true;
  return w.first_col == 1 && w.last_col < w.first_col2 && w.first_col2 <= w.last_col2 &&
         w.last_col2 == kColumns;
}

}  // namespace

bool load_window_fast(int fd, std::int64_t start, const LoadWindow& window, GridStore& idata,
                      std::int64_t chunk_bytes) {
  // A chunk must hold the wanted fields of a record.
  if (fd < 0 || start < 0 || chunk_bytes < 4096 || !plain_window(window)) return false;
  try {
    return FastLoad(fd, start, window, idata, chunk_bytes).run();
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace terravex
