#include "pdsi/indexed_records.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "textio/record_rules.h"

namespace terravex::pdsi {

namespace {

using Tail = textio::RecordPiece::Tail;

constexpr std::int64_t kPiece = std::int64_t{256} << 10;
// Pieces read before looking for the one that ends the file.
constexpr std::size_t kRound = 128;
// Blocks larger than this are no scPDSI file's; the unit reads them instead.
constexpr std::int64_t kLargestBlock = std::int64_t{16} << 20;
constexpr textio::Branches kBothBranches{.error = true, .end = true};

// Whether the unit takes every record of the piece in as its bytes stand.
bool read_as_they_stand(const textio::RecordPiece& piece) {
  if (!textio::changed_when_taken(piece.text)) return true;  // one look for the whole piece
  for (std::size_t n = 0; n < piece.count(); ++n) {
    if (!textio::unchanged_record(piece.record(n), true)) return false;
  }
  return true;
}

}  // namespace

IndexedRecords::IndexedRecords(int unit, std::int64_t block)
    : unit_(unit), block_(block), source_(textio::RecordSource::of_unit(unit)) {
  if (!source_ || block < 1) return;
  try {
    indexed_ = build();
  } catch (const std::bad_alloc&) {
    indexed_ = false;
  }
}

bool IndexedRecords::build() {
  // Only as many workers and pieces as the file has as it stands: a file of
  // one piece is indexed on the calling thread, with no threads started.
  const std::int64_t size = source_->bytes_after(source_->start());
  std::size_t round = kRound;
  if (size >= 0)
    round = static_cast<std::size_t>(std::min<std::int64_t>(size / kPiece + 1, kRound));
  const auto workers = static_cast<unsigned>(std::min<std::size_t>(textio::worker_count(), round));
  textio::PieceReader reader(*source_, kPiece, workers);
  // First the records of every piece, up to the piece that ends the file, and
  // nothing the unit would read differently from the bytes as they stand.
  std::vector<std::int64_t> counts;
  std::atomic<bool> declined{false};
  for (bool ended = false; !ended; round = kRound) {
    const std::size_t first = counts.size();
    std::array<Tail, kRound> tails{};
    counts.resize(first + round);
    reader.read(static_cast<std::int64_t>(first), round,
                [&](std::size_t k, const textio::RecordPiece& piece) {
                  counts[first + k] = static_cast<std::int64_t>(piece.count());
                  tails[k] = piece.tail;
                  if (!read_as_they_stand(piece)) declined = true;
                });
    for (std::size_t k = 0; k < round && !ended; ++k) {
      if (tails[k] == Tail::too_long || tails[k] == Tail::unreadable) return false;
      ended = tails[k] != Tail::more;
      if (ended) counts.resize(first + k + 1);
    }
  }
  if (declined) return false;

  std::vector<std::int64_t> first_record(counts.size(), 0);
  for (std::size_t k = 0; k < counts.size(); ++k) {
    first_record[k] = count_;
    count_ += counts[k];
  }
  const auto headers = static_cast<std::size_t>((count_ + block_ - 1) / block_);
  header_begin_.assign(headers, 0);
  header_text_.assign(headers, std::string());

  // Then every header record, taken by the piece it begins in, and the end
  // of the last record.
  reader.read(0, counts.size(), [&](std::size_t k, const textio::RecordPiece& piece) {
    const std::int64_t first = first_record[k];
    const std::int64_t end = first + counts[k];
    if (static_cast<std::int64_t>(piece.count()) != counts[k]) {
      declined = true;  // the file changed since
      return;
    }
    for (std::int64_t n = (first + block_ - 1) / block_ * block_; n < end; n += block_) {
      const auto i = static_cast<std::size_t>(n - first);
      const std::optional<std::string_view> text = textio::unchanged_record(piece.record(i), true);
      if (!text) {
        declined = true;
        return;
      }
      const auto header = static_cast<std::size_t>(n / block_);
      header_begin_[header] = piece.offset + (i == 0 ? 0 : piece.line_ends[i - 1] + 1);
      header_text_[header] = *text;
    }
    if (end == count_ && counts[k] > 0) end_ = piece.offset + piece.line_ends.back() + 1;
  });
  if (declined) return false;
  for (std::size_t k = 0; k < headers; ++k) {
    const std::int64_t next = k + 1 < headers ? header_begin_[k + 1] : end_;
    if (next - header_begin_[k] > kLargestBlock) return false;
  }
  return true;
}

std::optional<std::string_view> IndexedRecords::record(std::int64_t n) {
  const std::int64_t k = n / block_;
  const auto index = static_cast<std::size_t>(k);
  if (n % block_ == 0) return header_text_[index];
  if (k != cached_block_) {
    const std::int64_t begin = header_begin_[index];
    const std::int64_t end = index + 1 < header_begin_.size() ? header_begin_[index + 1] : end_;
    cached_block_ = -1;
    source_->read_piece(begin, end - begin, block_records_);
    if (block_records_.tail == Tail::unreadable) return std::nullopt;
    cached_block_ = k;
  }
  const auto i = static_cast<std::size_t>(n - k * block_);
  if (i >= block_records_.count()) return std::nullopt;
  return textio::unchanged_record(block_records_.record(i), true);
}

textio::ReadStatus IndexedRecords::read(std::string_view format,
                                        std::initializer_list<textio::InItem> items) {
  if (!indexed_) return textio::read(unit_, format, items, kBothBranches);
  if (next_ >= count_) return textio::ReadStatus::end;
  const std::optional<std::string_view> text = record(next_);
  // The file was read whole already: failing now is the system's failure,
  // which a read reports as unreadable rather than as the file's end.
  if (!text) return textio::ReadStatus::error;
  ++next_;
  return textio::read_internal(*text, format, items, kBothBranches);
}

textio::ReadStatus IndexedRecords::skip() {
  if (!indexed_) return textio::skip_record(unit_, {.end = true});
  if (next_ >= count_) return textio::ReadStatus::end;
  ++next_;
  return textio::ReadStatus::done;
}

}  // namespace terravex::pdsi
