#include "condense/parallel_row_scanner.h"

#include <algorithm>
#include <cstring>

#include "textio/int_field.h"

namespace condense {

namespace {

constexpr std::size_t kPiecesPerBatch = 16;
constexpr std::uint64_t kLargestMagnitude = 2147483647;

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The values of one line [p, end) taken as the text layer's free-form read
// takes them, stored from `out` on; returns one past the last value stored,
// or nullptr at input left to the general reader (`unusual_end` then holds
// one past the values before it).
std::int32_t* take_line(const char* p, const char* end, std::int32_t* out,
                        std::int32_t*& unusual_end) {
  for (;;) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
    if (p == end) return out;
    // Most cells of a land grid are ocean: -999 is taken in one comparison.
    if (end - p >= 5 && std::memcmp(p, "-999", 4) == 0 && (p[4] == ' ' || p[4] == '\t')) {
      *out++ = -999;
      p += 5;
      continue;
    }
    const bool negative = *p == '-';
    if (negative) ++p;
    std::uint64_t magnitude = 0;
    int significant = 0;
    bool any_digit = false;
    // subtle: a CR is dropped wherever it stands: "1\r2" is 12
    p = textio::take_digits(p, end, '\r', magnitude, significant, any_digit);
    if (!any_digit || significant > 10 || magnitude > kLargestMagnitude ||
        !is_separator(p < end ? *p : '\n')) {
      unusual_end = out;
      return nullptr;
    }
    const auto value = static_cast<std::int32_t>(magnitude);
    *out++ = negative ? -value : value;
  }
}

// The values of every line of a piece of the file.
void take_piece(const textio::RecordPiece& records, ParallelRowScanner::Piece& piece) {
  using Tail = textio::RecordPiece::Tail;
  piece.value_count = 0;
  piece.line_value_ends.clear();
  piece.line_unusual.clear();
  // A line of n characters holds at most n / 2 + 1 values; the room is kept
  // from batch to batch, so it is made only once. Not cleared: only what is
  // stored is ever read.
  const std::size_t room = records.text.size() / 2 + records.count() + 1;
  if (piece.capacity < room) {
    piece.capacity = std::max(room, 2 * piece.capacity);
    piece.values.reset(new std::int32_t[piece.capacity]);
  }
  for (std::size_t n = 0; n < records.count(); ++n) {
    const std::string_view line = records.record(n);
    std::int32_t* unusual_end = nullptr;
    std::int32_t* stored = take_line(line.data(), line.data() + line.size(),
                                     piece.values.get() + piece.value_count, unusual_end);
    piece.value_count =
        static_cast<std::size_t>((stored ? stored : unusual_end) - piece.values.get());
    piece.line_value_ends.push_back(static_cast<std::uint32_t>(piece.value_count));
    piece.line_unusual.push_back(stored == nullptr);
  }
  // A last line without its line end holds values too, and a line too long
  // or unreadable here is the general reader's: it goes on from its row.
  if (records.tail != Tail::more && records.tail != Tail::end) {
    piece.line_value_ends.push_back(static_cast<std::uint32_t>(piece.value_count));
    piece.line_unusual.push_back(true);
  }
  piece.file_ended = records.tail != Tail::more;
}

}  // namespace

ParallelRowScanner::ParallelRowScanner(textio::RecordSource source, std::int64_t piece_bytes,
                                       unsigned workers)
    : reader_(source, piece_bytes, workers) {
  // The first piece is taken here: a small file needs no other thread.
  current_.resize(1);
  reader_.read(0, 1, [&](std::size_t, const textio::RecordPiece& records) {
    take_piece(records, current_[0]);
  });
  next_piece_ = 1;
  if (!current_[0].file_ended) start_batch();
}

ParallelRowScanner::~ParallelRowScanner() {
  if (parsing_.valid()) parsing_.wait();
}

void ParallelRowScanner::start_batch() {
  const std::int64_t first = next_piece_;
  next_piece_ += static_cast<std::int64_t>(kPiecesPerBatch);
  coming_.resize(kPiecesPerBatch);
  parsing_ = std::async(std::launch::async, [this, first] {
    reader_.read(first, coming_.size(), [&](std::size_t k, const textio::RecordPiece& records) {
      take_piece(records, coming_[k]);
    });
  });
}

bool ParallelRowScanner::next_line() {
  if (have_line_) {
    ++line_;
    have_line_ = false;
  }
  for (;;) {
    if (piece_ < current_.size()) {
      const Piece& piece = current_[piece_];
      if (line_ < piece.line_value_ends.size()) {
        have_line_ = true;
        return true;
      }
      if (piece.file_ended) return false;  // no line begins after this piece
      ++piece_;
      line_ = value_ = 0;
      continue;
    }
    // The next batch: wait for it, and have the one after it read meanwhile.
    if (!parsing_.valid()) return false;
    parsing_.get();
    current_.swap(coming_);
    piece_ = line_ = value_ = 0;
    if (std::none_of(current_.begin(), current_.end(), [](const Piece& p) { return p.file_ended; }))
      start_batch();
  }
}

ScanResult ParallelRowScanner::next_row(std::span<std::int32_t, kRowValues> DATA) {
  row_first_line_ = lines_;
  std::size_t filled = 0;
  for (;;) {
    if (!have_line_ && !next_line()) return ScanResult::end;
    const Piece& piece = current_[piece_];
    const std::size_t line_end = piece.line_value_ends[line_];
    const std::size_t count = std::min(line_end - value_, kRowValues - filled);
    std::copy_n(piece.values.get() + value_, count,
                DATA.begin() + static_cast<std::ptrdiff_t>(filled));
    filled += count;
    value_ += count;
    if (filled == kRowValues) {
      // The rest of the last line is passed over unread.
      value_ = line_end;
      ++lines_;
      next_line();
      return ScanResult::row;
    }
    if (piece.line_unusual[line_]) return ScanResult::unusual;
    ++lines_;
    next_line();
  }
}

}  // namespace condense
