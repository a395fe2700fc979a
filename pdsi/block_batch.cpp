#include "pdsi/block_batch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "textio/record_rules.h"
#include "textio/written_fields.h"

namespace terravex::pdsi {

namespace {

using Tail = textio::RecordPiece::Tail;

constexpr std::size_t kSlices = 16;          // reads per batch, shared among the cores
constexpr std::size_t kBlocksPerPiece = 24;  // about 200 KiB of a world file

constexpr std::size_t kMonths = 12;
constexpr std::size_t kFieldWidth = 6;
constexpr std::size_t kYearFields = kMonths * kFieldWidth;

// Twelve fields that "(12i6)" reads and "12i6" writes back unchanged, with
// values that fit the 16-bit record: the record's fields are then copied.
bool year_fields_copy_unchanged(std::string_view record) {
  return record.size() >= kYearFields &&
         textio::i6_fields_in_written_form(record.data(), kMonths, INT16_MIN, INT16_MAX);
}

// Record n of the batch: the slice it begins in and its number there.
std::pair<const textio::RecordPiece&, std::size_t> locate(const BlockBatch& b, std::size_t n) {
  const auto after = std::upper_bound(b.first_record.begin(), b.first_record.end(), n);
  const auto slice = static_cast<std::size_t>(after - b.first_record.begin()) - 1;
  return {b.slices[slice], n - b.first_record[slice]};
}

// Record n of the batch, less its LF.
std::string_view record(const BlockBatch& b, std::size_t n) {
  const auto [slice, index] = locate(b, n);
  return slice.record(index);
}

}  // namespace

BlockBatches::BlockBatches(const CellSearch& search, textio::RecordSource source,
                           std::int32_t NUMGRID, std::size_t batch_bytes)
    : search_(search),
      source_(source),
      next_offset_(source.start()),
      numgrid_(NUMGRID),
      block_records_(static_cast<std::size_t>(search.MXLINE) + 1),
      batch_bytes_((std::max(batch_bytes, kSlices) + kSlices - 1) / kSlices * kSlices) {
  // The year as the series year record writes it, made once by the layer.
  for (std::int32_t year = search.YRMIN; year <= search.YRMAX; ++year) {
    std::array<char, 5> prefix{};
    textio::write_internal(prefix, "(1x,i4)", {std::int64_t{year}});
    year_prefix_.emplace_back(prefix.data(), prefix.size());
  }
}

bool BlockBatches::rest_fits_one_batch() const {
  const std::int64_t left = source_.bytes_after(next_offset_);
  return left >= 0 && left < static_cast<std::int64_t>(batch_bytes_);
}

void BlockBatches::share(bool spread, std::size_t count,
                         const std::function<void(std::size_t)>& body) {
  // Threads cost more than they save for a file read in one slice, as most
  // small files are: those stay on the calling thread.
  if (!spread || count <= 1) {
    for (std::size_t n = 0; n < count; ++n) body(n);
    return;
  }
  if (!pool_) pool_ = std::make_unique<textio::WorkerPool>(textio::worker_count());
  pool_->run(count, [&](unsigned, std::size_t n) { body(n); });
}

Tail BlockBatches::read_slices(BlockBatch& b) {
  const auto slice_bytes = static_cast<std::int64_t>(batch_bytes_ / kSlices);
  // Only the slices that the file reaches as it stands are read at first; the
  // rest follow should it have grown since.
  const std::int64_t left = source_.bytes_after(next_offset_);
  std::size_t reached = kSlices;
  if (left >= 0) {
    reached = static_cast<std::size_t>(
        std::min<std::int64_t>(left / slice_bytes + 1, static_cast<std::int64_t>(kSlices)));
  }
  b.slices.resize(kSlices);
  std::size_t read = 0;
  for (std::size_t count = reached; read < kSlices; count = kSlices - read) {
    const std::size_t first = read;
    share(count > 1, count, [&](std::size_t n) {
      source_.read_piece(next_offset_ + static_cast<std::int64_t>(first + n) * slice_bytes,
                         slice_bytes, b.slices[first + n]);
    });
    read += count;
    if (b.slices[read - 1].tail != Tail::more) break;
  }
  // The batch's records run up to the first slice that ends them.
  b.first_record.assign(1, 0);
  for (std::size_t n = 0; n < read; ++n) {
    const textio::RecordPiece& slice = b.slices[n];
    b.first_record.push_back(b.first_record.back() + slice.count());
    if (slice.tail != Tail::more) return slice.tail;
  }
  return Tail::more;
}

void BlockBatches::judge(BlockBatch& b, BlockPiece& piece) const {
  for (std::size_t block = piece.first_block; block < piece.end_block; ++block) {
    const std::optional<std::string_view> header =
        textio::unchanged_record(record(b, block * block_records_), true);
    CellHeader& cell = b.cells[block];
    cell = CellHeader{};
    if (!header || textio::read_internal(
                       *header, kHeaderFormat, {&cell.TGRID1, &cell.TGRID2, &cell.TLON, &cell.TLAT},
                       {.error = true, .end = true}) != textio::ReadStatus::done) {
      piece.declined = block;
      return;
    }
    b.accepted[block] = accepts(search_, cell) ? 1 : 0;
  }
}

std::optional<std::string_view> BlockBatches::convert_year(std::string_view record,
                                                           std::size_t year,
                                                           textio::RecordBlock& series) const {
  // A CR or TAB among the fields read leaves them out of written form; after
  // them it changes nothing that is read.
  if (year_fields_copy_unchanged(record)) {
    std::array<char, 5 + kYearFields + 1> text;
    std::memcpy(text.data(), year_prefix_[year].data(), 5);
    std::memcpy(text.data() + 5, record.data(), kYearFields);
    text.back() = '\n';
    series.append_records({text.data(), text.size()});
    return record.substr(0, kYearFields);
  }
  // Anything else the statements convert, as the plain scan does.
  const std::optional<std::string_view> taken = textio::unchanged_record(record, true);
  if (!taken) return std::nullopt;
  std::array<std::int32_t, kMonths> wide{};
  std::array<std::int16_t, kMonths> values{};
  if (textio::read_internal(*taken, kYearRecordFormat, {std::span<std::int32_t>(wide)},
                            {.error = true, .end = true}) != textio::ReadStatus::done ||
      !narrow_year_record(wide, values)) {
    return std::nullopt;
  }
  series.write(kSeriesYearFormat, {std::int64_t{search_.YRMIN + static_cast<std::int32_t>(year)},
                                   std::span<const std::int16_t>(values)});
  return taken;
}

void BlockBatches::convert(BlockBatch& b, BlockPiece& piece) const {
  const WriteStatement into_piece = [&](int unit, std::string_view format,
                                        std::initializer_list<textio::OutItem> items) {
    if (unit == textio::kConsole) piece.console.write(format, items);
    if (unit == search_.OU1) piece.series.write(format, items);
    if (unit == search_.OU2) piece.cell_list.write(format, items);
  };
  const std::size_t years = year_prefix_.size();
  for (std::size_t block = piece.first_block; block < piece.end_block; ++block) {
    if (!b.accepted[block]) continue;
    const std::array sizes{piece.console.size(), piece.series.size(), piece.cell_list.size()};
    write_cell_lines(search_, piece.first_number + piece.accepted + 1, b.cells[block], into_piece);
    const std::size_t first_record =
        block * block_records_ + 1 + static_cast<std::size_t>(search_.MSKIP);
    std::optional<std::string_view> read;
    for (std::size_t year = 0; year < years; ++year) {
      read = convert_year(record(b, first_record + year), year, piece.series);
      if (!read) {
        // The plain scan writes this cell again from its header record.
        piece.console.cut(sizes[0]);
        piece.series.cut(sizes[1]);
        piece.cell_list.cut(sizes[2]);
        piece.declined = block;
        return;
      }
    }
    piece.last_year_record = read;
    ++piece.accepted;
  }
}

void BlockBatches::make(BlockBatch& b) {
  const Tail tail = read_slices(b);
  const std::size_t records = b.first_record.back();
  const std::size_t blocks = records / block_records_;
  b.cells.resize(blocks);
  b.accepted.assign(blocks, 0);
  b.pieces.resize((blocks + kBlocksPerPiece - 1) / kBlocksPerPiece);
  for (std::size_t p = 0; p < b.pieces.size(); ++p) {
    b.pieces[p].first_block = p * kBlocksPerPiece;
    b.pieces[p].end_block = std::min(blocks, (p + 1) * kBlocksPerPiece);
    b.pieces[p].declined = kNoBlock;
  }
  // A batch within one slice is judged and converted on the calling thread.
  const bool spread = b.first_record.size() > 2;
  share(spread, b.pieces.size(), [&](std::size_t p) { judge(b, b.pieces[p]); });

  // Cells are numbered in file order, up to the first block left to the plain scan.
  std::size_t taken = blocks;
  for (const BlockPiece& piece : b.pieces) taken = std::min(taken, piece.declined);
  std::int32_t number = numgrid_;
  std::size_t pieces = 0;
  for (BlockPiece& piece : b.pieces) {
    if (piece.first_block >= taken) break;
    piece.end_block = std::min(piece.end_block, taken);
    piece.first_number = number;
    piece.accepted = 0;
    piece.console.clear();
    piece.series.clear();
    piece.cell_list.clear();
    piece.last_year_record.reset();
    for (std::size_t block = piece.first_block; block < piece.end_block; ++block) {
      number += b.accepted[block];
    }
    ++pieces;
  }
  b.pieces.resize(pieces);
  if (number > numgrid_) {  // some cell accepted
    share(spread, b.pieces.size(), [&](std::size_t p) { convert(b, b.pieces[p]); });
  }
  for (std::size_t p = 0; p < b.pieces.size(); ++p) {
    if (b.pieces[p].declined != kNoBlock) {
      taken = b.pieces[p].declined;
      b.pieces.resize(p + 1);
      break;
    }
  }
  for (const BlockPiece& piece : b.pieces) numgrid_ += piece.accepted;
  b.taken = taken;
  blocks_taken_ += static_cast<std::int64_t>(taken);

  // What follows the blocks taken: more blocks, the end, or the plain scan
  // (at a block it must read, a block larger than a batch, or a record too
  // long or unreadable here).
  const bool file_ended = tail == Tail::end || tail == Tail::unended;
  const bool records_left = records > taken * block_records_;
  if (taken < blocks || (file_ended && records_left) ||
      (!file_ended && (tail != Tail::more || taken == 0))) {
    b.end = BatchEnd::hand_over;
  } else if (file_ended) {
    b.end = BatchEnd::end_of_file;  // nothing after the last block is a record
  } else {
    b.end = BatchEnd::more;
    const auto [slice, index] = locate(b, taken * block_records_ - 1);
    next_offset_ = slice.offset + slice.line_ends[index] + 1;
  }
}

}  // namespace terravex::pdsi
