#include "condense/raw_row_scanner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace condense {

namespace {

// Large enough that a read costs little per byte, small enough for the
// condenser's memory budget. A line longer than this goes to the general reader.
constexpr std::size_t kBlockBytes = std::size_t{4} << 20;

// Room to compare eight characters from any position before the block's end.
constexpr std::size_t kScanPadding = 8;
constexpr char kMissingField[] = "    -999";

constexpr std::uint64_t kLargestMagnitude = 2147483647;

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

}  // namespace

RawRowScanner::~RawRowScanner() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawRowScanner::open(const std::string& name) {
  fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  buffer_.resize(kBlockBytes + kScanPadding);
  next_ = lines_end_ = filled_ = 0;
  at_end_of_file_ = false;
  lines_ = row_first_line_ = 0;
  return true;
}

RawRowScanner::Refill RawRowScanner::refill() {
  const std::size_t tail = filled_ - lines_end_;
  std::memmove(buffer_.data(), buffer_.data() + lines_end_, tail);
  filled_ = tail;
  next_ = lines_end_ = 0;
  for (;;) {
    // Characters after the last line end are a last line without its line
    // end: the general reader takes it.
    if (at_end_of_file_) return filled_ > 0 ? Refill::unusual : Refill::end;
    if (filled_ == kBlockBytes) return Refill::unusual;
    const ssize_t got = ::read(fd_, buffer_.data() + filled_, kBlockBytes - filled_);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Refill::unusual;  // the general reader meets and reports the same failure
    }
    if (got == 0) {
      at_end_of_file_ = true;
      continue;
    }
    const char* fresh = buffer_.data() + filled_;
    filled_ += static_cast<std::size_t>(got);
    const void* last_line_end = ::memrchr(fresh, '\n', static_cast<std::size_t>(got));
    if (last_line_end != nullptr) {
      lines_end_ =
          static_cast<std::size_t>(static_cast<const char*>(last_line_end) - buffer_.data()) + 1;
      return Refill::lines;
    }
  }
}

ScanResult RawRowScanner::next_row(std::span<std::int32_t, kRowValues> DATA) {
  row_first_line_ = lines_;
  const char* p = buffer_.data() + next_;
  const char* limit = buffer_.data() + lines_end_;
  // Everything before `limit` is whole lines, and the last of them ends in a
  // line end: the scans below stop there without testing `limit`, and no value
  // is split between two blocks.
  bool need_lines = p == limit;
  for (std::size_t i = 0; i < kRowValues; ++i) {
    // Most cells of a land grid are ocean, written as -999 in eight columns:
    // that whole field is taken in one comparison. The pattern holds no line
    // end, so a match lies wholly before `limit`.
    if (!need_lines && std::memcmp(p, kMissingField, 8) == 0 &&
        (p[8] == ' ' || p[8] == '\n' || p[8] == '\t')) {
      DATA[i] = -999;
      p += 8;
      continue;
    }
    for (;;) {
      if (need_lines) {
        need_lines = false;
        switch (refill()) {
          case Refill::lines:
            break;
          case Refill::end:
            return ScanResult::end;
          case Refill::unusual:
            return ScanResult::unusual;
        }
        p = buffer_.data();
        limit = buffer_.data() + lines_end_;
      }
      while (*p == ' ') ++p;
      if (*p == '\n') {
        ++lines_;
        need_lines = ++p == limit;
      } else if (*p == '\t' || *p == '\r') {
        ++p;
      } else {
        break;
      }
    }
    const bool negative = *p == '-';
    if (negative) ++p;
    std::uint64_t magnitude = 0;
    int digits = 0;
    for (;; ++p) {
      const char c = *p;
      if (is_digit(c)) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        ++digits;
      } else if (c != '\r') {  // subtle: a CR is dropped wherever it stands: "1\r2" is 12
        break;
      }
    }
    const char after = *p;
    if (digits == 0 || digits > 18 || magnitude > kLargestMagnitude ||
        !(after == ' ' || after == '\t' || after == '\n')) {
      next_ = static_cast<std::size_t>(p - buffer_.data());
      return ScanResult::unusual;
    }
    const auto value = static_cast<std::int32_t>(magnitude);
    DATA[i] = negative ? -value : value;
  }
  // The rest of the last line is passed over unread.
  p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(limit - p))) + 1;
  ++lines_;
  next_ = static_cast<std::size_t>(p - buffer_.data());
  return ScanResult::row;
}

}  // namespace condense
