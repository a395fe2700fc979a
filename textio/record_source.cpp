#include "textio/record_source.h"

#include <algorithm>
#include <cstring>

#include "textio/os_file.h"
#include "textio/unit_file.h"

namespace textio {

namespace {

// A record read on past its piece grows the read by at least this much, and
// by as much again as it has already read: few reads for a long record, little
// read beyond a short one.
constexpr std::int64_t kLeastReadOn = 4096;

// A piece is read in two steps, this much first: a short file, or the short
// last piece of a long one, then never needs room for a whole piece.
constexpr std::int64_t kFirstRead = std::int64_t{8} << 10;

const char* find_lf(const char* from, std::int64_t length) {
  return static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(length)));
}

}  // namespace

std::optional<RecordSource> RecordSource::of_unit(int unit) {
  const std::optional<UnitFile> file = unit_file(unit);
  if (!file || !os::is_regular(file->fd)) return std::nullopt;
  return RecordSource(file->fd, file->next_record);
}

std::int64_t RecordSource::bytes_after(std::int64_t offset) const {
  struct stat info {};
  if (os::status(fd_, info) != 0) return -1;
  return std::max<std::int64_t>(0, static_cast<std::int64_t>(info.st_size) - offset);
}

std::int64_t RecordSource::read(char* buffer, std::int64_t size, std::int64_t offset) const {
  return os::read_at(fd_, buffer, size, offset);
}

void RecordSource::read_piece(std::int64_t begin, std::int64_t size, RecordPiece& piece) const {
  using Tail = RecordPiece::Tail;
  piece.line_ends.clear();
  piece.text = {};
  piece.offset = begin;
  piece.tail = Tail::more;
  detail::GrowBuffer& bytes = piece.bytes;
  // A record begins at the start, and after every LF: one byte before the
  // piece tells whether one begins at its first byte.
  const std::int64_t from = begin > start_ ? begin - 1 : begin;
  const std::int64_t piece_end = begin - from + size;  // records begin before this
  bytes.clear();
  const std::int64_t first_read = std::min(piece_end, kFirstRead);
  std::int64_t read_end =
      read(bytes.extend(static_cast<std::size_t>(first_read)), first_read, from);
  if (read_end == first_read && first_read < piece_end) {
    const std::int64_t rest = piece_end - first_read;
    const std::int64_t got =
        read(bytes.extend(static_cast<std::size_t>(rest)), rest, from + first_read);
    read_end = got < 0 ? got : read_end + got;
  }
  if (read_end < 0) {
    piece.tail = Tail::unreadable;
    return;
  }
  std::int64_t at = 0;  // where the next record begins
  if (from < begin) {
    const char* lf = find_lf(bytes.data(), read_end);
    if (lf == nullptr) {  // no record begins here
      piece.tail = read_end < piece_end ? Tail::end : Tail::more;
      return;
    }
    at = lf - bytes.data() + 1;
  }
  const std::int64_t first = at;
  while (at < piece_end) {
    if (at == read_end) {
      if (read_end < piece_end) piece.tail = Tail::end;
      break;
    }
    const char* lf = find_lf(bytes.data() + at, read_end - at);
    while (lf == nullptr) {
      // The record runs on past what is read: read on, up to the longest.
      const std::int64_t taken = read_end - at;
      if (taken > kLongestRecord) {
        piece.tail = Tail::too_long;
        break;
      }
      const std::int64_t more = std::min(std::max(kLeastReadOn, taken), kLongestRecord + 1 - taken);
      bytes.resize_down(static_cast<std::size_t>(read_end));  // what a larger buffer keeps
      const std::int64_t got =
          read(bytes.extend(static_cast<std::size_t>(more)), more, read_end + from);
      if (got <= 0) {
        piece.tail = got < 0 ? Tail::unreadable : Tail::unended;
        break;
      }
      lf = find_lf(bytes.data() + read_end, got);
      read_end += got;
    }
    if (lf == nullptr) break;
    const std::int64_t lf_at = lf - bytes.data();
    if (lf_at - at > kLongestRecord) {
      piece.tail = Tail::too_long;
      break;
    }
    piece.line_ends.push_back(static_cast<std::uint32_t>(lf_at - first));
    at = lf_at + 1;
  }
  piece.offset = from + first;
  piece.text = std::string_view(bytes.data() + first, static_cast<std::size_t>(at - first));
}

}  // namespace textio
