// A unit's file read by byte position, in pieces taken on every core: what
// the fast paths stand on. The records are the unit's own (each ends at LF;
// what follows the last LF is no record here), read through the OS seam from
// the unit's next record on; the unit itself does not move. A fast path that
// takes records by their bytes declines those the unit would change as it
// takes them in (record_rules.h) and hands over to the unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "textio/grow_buffer.h"
#include "textio/parallel_for.h"

namespace textio {

// The records that begin in one piece of the file, each whole, the last one
// read on past the piece's end.
struct RecordPiece {
  enum class Tail : std::uint8_t {
    more,        // a record begins after the piece
    end,         // the file ends with the piece's last record
    unended,     // the file ends in a line without its line end, begun here
    too_long,    // a record begun here runs on past kLongestRecord
    unreadable,  // reading failed; the unit meets and reports the same
  };

  std::int64_t offset = 0;               // file offset of text's first byte
  std::string_view text;                 // the records, each with its LF
  std::vector<std::uint32_t> line_ends;  // the offset in text of every LF
  Tail tail = Tail::more;
  detail::GrowBuffer bytes;  // the storage behind text, kept from piece to piece

  std::size_t count() const { return line_ends.size(); }
  // Record n, less its LF.
  std::string_view record(std::size_t n) const {
    const std::size_t begin = n == 0 ? 0 : line_ends[n - 1] + 1;
    return text.substr(begin, line_ends[n] - begin);
  }
};

class RecordSource {
 public:
  static constexpr std::int64_t kLongestRecord = std::int64_t{4} << 20;

  // The file of `unit` from its next record on. Nothing for the console, a
  // unit not connected for reading, or a file that is not a regular one (a
  // pipe is read once, in order, by the unit alone).
  static std::optional<RecordSource> of_unit(int unit);

  // `fd` read by position; a record begins at `start`.
  RecordSource(int fd, std::int64_t start) : fd_(fd), start_(start) {}

  std::int64_t start() const { return start_; }

  // The bytes from `offset` to the end of the file as it stands now; -1 when
  // the system cannot say. Only for choosing how to share out the work: the
  // records read are what decides where the file ends.
  std::int64_t bytes_after(std::int64_t offset) const;

  // Reads `size` bytes at `offset`, fewer only at the end of the file; the
  // count, or -errno. Safe from any thread.
  std::int64_t read(char* buffer, std::int64_t size, std::int64_t offset) const;

  // Takes the records that begin in [begin, begin + size) into `piece`. Safe
  // from any thread, each with a piece of its own.
  void read_piece(std::int64_t begin, std::int64_t size, RecordPiece& piece) const;

 private:
  int fd_;
  std::int64_t start_;
};

// Pieces of one size cut from the start of a source and taken on up to
// `workers` threads, each reading into a piece of its own.
class PieceReader {
 public:
  PieceReader(RecordSource source, std::int64_t piece_size, unsigned workers = worker_count())
      : source_(source), piece_size_(piece_size), pieces_(workers) {}

  const RecordSource& source() const { return source_; }
  std::int64_t piece_size() const { return piece_size_; }
  unsigned workers() const { return static_cast<unsigned>(pieces_.size()); }

  // Reads pieces first .. first + count - 1 and calls body(k, piece) for the
  // k-th of them, on the thread that read it, while the piece is that
  // thread's; returns when every call has. One call at a time: `body` runs on
  // several threads at once.
  template <typename Body>
  void read(std::int64_t first, std::size_t count, Body body) {
    parallel_for(workers(), count, [&](unsigned worker, std::size_t k) {
      RecordPiece& piece = pieces_[worker];
      const std::int64_t n = first + static_cast<std::int64_t>(k);
      source_.read_piece(source_.start() + n * piece_size_, piece_size_, piece);
      body(k, static_cast<const RecordPiece&>(piece));
    });
  }

 private:
  RecordSource source_;
  std::int64_t piece_size_;
  std::vector<RecordPiece> pieces_;  // one per worker
};

}  // namespace textio
