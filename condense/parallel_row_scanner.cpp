#include "condense/parallel_row_scanner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "textio/parallel_for.h"
#include "textio/unit_file.h"

namespace condense {

namespace {

constexpr std::size_t kPiecesPerBatch = 16;
// The plain scanner leaves a line longer than its block to the general reader.
constexpr std::int64_t kLongestLine = std::int64_t{4} << 20;
constexpr std::int64_t kLineGrowth = std::int64_t{64} << 10;
constexpr std::uint64_t kLargestMagnitude = 2147483647;

using textio::parallel_for;
using textio::read_at;
using textio::worker_count;

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The values of one line [p, end), end at its LF, as the plain scanner takes
// them, stored from `out` on; returns one past the last value stored, or
// nullptr at input it leaves to the general reader (`unusual_end` then holds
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
    int digits = 0;
    for (; p < end; ++p) {
      const char c = *p;
      if (is_digit(c)) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        ++digits;
      } else if (c != '\r') {  // a CR is dropped wherever it stands: "1\r2" is 12
        break;
      }
    }
    const char after = p < end ? *p : '\n';
    if (digits == 0 || digits > 18 || magnitude > kLargestMagnitude ||
        !(after == ' ' || after == '\t' || after == '\n')) {
      unusual_end = out;
      return nullptr;
    }
    const auto value = static_cast<std::int32_t>(magnitude);
    *out++ = negative ? -value : value;
  }
}

// A line the plain scanner would not take (too long for it, or unreadable):
// the general reader goes on from the start of its row; nothing after it.
void leave_to_general_reader(ParallelRowScanner::Piece& piece) {
  piece.line_value_ends.push_back(static_cast<std::uint32_t>(piece.value_count));
  piece.line_unusual.push_back(true);
  piece.file_ended = true;
}

// Takes the lines that begin in [begin, begin + piece_bytes) of the file; a
// line that runs past the piece is read on to its end.
void take_piece(int fd, std::int64_t begin, std::int64_t piece_bytes, std::vector<char>& buffer,
                ParallelRowScanner::Piece& piece) {
  piece.value_count = 0;
  piece.line_value_ends.clear();
  piece.line_unusual.clear();
  piece.file_ended = false;
  // One byte before the piece tells whether a line begins at its start.
  const std::int64_t from = begin > 0 ? begin - 1 : 0;
  buffer.resize(static_cast<std::size_t>(piece_bytes + 1));
  const std::int64_t length = read_at(fd, buffer.data(), piece_bytes + (begin - from), from);
  if (length < 0) return leave_to_general_reader(piece);
  const char* data = buffer.data();
  std::int64_t at = 0;
  if (begin > 0) {
    if (length == 0) {
      piece.file_ended = true;
      return;
    }
    at = 1;
    if (data[0] != '\n') {
      const void* lf = std::memchr(data + 1, '\n', static_cast<std::size_t>(length - 1));
      if (lf == nullptr) {
        piece.file_ended = length < piece_bytes + 1;
        return;  // no line begins here
      }
      at = static_cast<const char*>(lf) - data + 1;
    }
  }
  const std::int64_t piece_end = begin - from + piece_bytes;  // lines beginning before this
  std::int64_t read = length;
  while (at < piece_end) {
    if (at >= read) {
      piece.file_ended = read < piece_end;
      return;
    }
    const void* lf = std::memchr(buffer.data() + at, '\n', static_cast<std::size_t>(read - at));
    while (lf == nullptr) {
      // The line runs on past what is read: read on, up to the longest line.
      if (read - at > kLongestLine) return leave_to_general_reader(piece);
      buffer.resize(static_cast<std::size_t>(read + kLineGrowth));
      const std::int64_t got = read_at(fd, buffer.data() + read, kLineGrowth, from + read);
      if (got < 0) return leave_to_general_reader(piece);
      // A last line without a line end holds values too: the general
      // reader takes it.
      if (got == 0) return leave_to_general_reader(piece);
      const std::int64_t searched = read;
      read += got;
      lf = std::memchr(buffer.data() + searched, '\n', static_cast<std::size_t>(read - searched));
    }
    const char* line = buffer.data() + at;
    const char* end = static_cast<const char*>(lf);
    // A line of n characters holds at most n / 2 + 1 values; the room is
    // kept from piece to piece, so it is made (and cleared) only once.
    const std::size_t room = piece.value_count + static_cast<std::size_t>(end - line) / 2 + 1;
    if (piece.capacity < room) {
      // Not cleared: only what is stored is ever read.
      const std::size_t capacity = std::max(room, 2 * piece.capacity);
      std::unique_ptr<std::int32_t[]> bigger(new std::int32_t[capacity]);
      std::copy_n(piece.values.get(), piece.value_count, bigger.get());
      piece.values = std::move(bigger);
      piece.capacity = capacity;
    }
    std::int32_t* unusual_end = nullptr;
    std::int32_t* stored = take_line(line, end, piece.values.get() + piece.value_count, unusual_end);
    const bool usual = stored != nullptr;
    piece.value_count = static_cast<std::size_t>((usual ? stored : unusual_end) - piece.values.get());
    piece.line_value_ends.push_back(static_cast<std::uint32_t>(piece.value_count));
    piece.line_unusual.push_back(!usual);
    at = end - buffer.data() + 1;
  }
}

}  // namespace

ParallelRowScanner::~ParallelRowScanner() {
  if (parsing_.valid()) parsing_.wait();
  if (fd_ >= 0) ::close(fd_);
}

bool ParallelRowScanner::open(const std::string& name) {
  fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    // A pipe or device is read once, in order, by the plain scanner.
    ::close(fd_);
    fd_ = -1;
    sequential_ = std::make_unique<RawRowScanner>();
    return sequential_->open(name);
  }
  buffers_.resize(worker_count());
  current_.clear();
  start_batch();
  return true;
}

void ParallelRowScanner::start_batch() {
  const std::int64_t begin = next_offset_;
  next_offset_ += piece_bytes_ * static_cast<std::int64_t>(kPiecesPerBatch);
  coming_.resize(kPiecesPerBatch);
  parsing_ = std::async(std::launch::async, [this, begin] {
    parallel_for(static_cast<unsigned>(buffers_.size()), coming_.size(),
                 [&](unsigned worker, std::size_t n) {
                   take_piece(fd_, begin + static_cast<std::int64_t>(n) * piece_bytes_,
                              piece_bytes_, buffers_[worker], coming_[n]);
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
  if (sequential_) return sequential_->next_row(DATA);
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
