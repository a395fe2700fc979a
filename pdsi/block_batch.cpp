#include "pdsi/block_batch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "textio/parallel_for.h"
#include "textio/unit_file.h"
#include "textio/written_fields.h"

namespace terravex::pdsi {

namespace {

constexpr std::size_t kSlices = 16;          // reads per batch, shared among the cores
constexpr std::size_t kBlocksPerPiece = 24;  // about 200 KiB of a world file

constexpr std::size_t kMonths = 12;
constexpr std::size_t kFieldWidth = 6;
constexpr std::size_t kYearFields = kMonths * kFieldWidth;

// A record as the unit takes it in, when that is the bytes as they stand: a
// CR just before the line end is dropped, and a record with any other CR or
// with a TAB (which the unit turns into blanks) is not taken.
bool clean_record(std::string_view& record) {
  if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
  return std::memchr(record.data(), '\r', record.size()) == nullptr &&
         std::memchr(record.data(), '\t', record.size()) == nullptr;
}

// Twelve fields that "(12i6)" reads and "12i6" writes back unchanged, with
// values that fit the 16-bit record: the record's fields are then copied.
bool year_fields_copy_unchanged(std::string_view record) {
  return record.size() >= kYearFields &&
         textio::i6_fields_in_written_form(record.data(), kMonths, INT16_MIN, INT16_MAX);
}

}  // namespace

BlockBatches::BlockBatches(const CellSearch& search, int fd, std::int64_t start,
                           std::int32_t NUMGRID, std::size_t batch_bytes)
    : search_(search),
      fd_(fd),
      next_offset_(start),
      numgrid_(NUMGRID),
      block_records_(static_cast<std::size_t>(search.MXLINE) + 1),
      batch_bytes_((std::max(batch_bytes, kSlices) + kSlices - 1) / kSlices * kSlices),
      largest_carry_(batch_bytes_ / 4),
      pool_(textio::worker_count()) {
  // The year as the series year record writes it, made once by the layer.
  for (std::int32_t year = search.YRMIN; year <= search.YRMAX; ++year) {
    std::array<char, 5> prefix{};
    textio::write_internal(prefix, "(1x,i4)", {std::int64_t{year}});
    year_prefix_.emplace_back(prefix.data(), prefix.size());
  }
}

std::string_view BlockBatches::line(const BlockBatch& b, std::size_t n) const {
  const std::size_t begin = n == 0 ? 0 : b.line_ends[n - 1] + 1;
  return {b.text.get() + begin, b.line_ends[n] - begin};
}

void BlockBatches::read_and_find_lines(BlockBatch& b, bool& file_ended, bool& read_failed) {
  if (!b.text) b.text = std::make_unique<char[]>(largest_carry_ + batch_bytes_);
  std::memcpy(b.text.get(), carry_.data(), carry_.size());
  const std::size_t carried = carry_.size();
  const std::size_t slice_bytes = batch_bytes_ / kSlices;
  std::array<std::int64_t, kSlices> got{};
  b.slice_line_ends.resize(kSlices);
  pool_.run(kSlices, [&](unsigned, std::size_t n) {
    char* at = b.text.get() + carried + n * slice_bytes;
    got[n] = textio::read_at(fd_, at, static_cast<std::int64_t>(slice_bytes),
                             next_offset_ + static_cast<std::int64_t>(n * slice_bytes));
    std::vector<std::uint32_t>& ends = b.slice_line_ends[n];
    ends.clear();
    // The first slice also looks through the bytes carried over.
    const char* from = n == 0 ? b.text.get() : at;
    const char* end = at + std::max<std::int64_t>(got[n], 0);
    for (const char* p = from;
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) !=
         nullptr;
         ++p) {
      ends.push_back(static_cast<std::uint32_t>(p - b.text.get()));
    }
  });
  // The batch runs up to the first slice that came back short.
  b.size = carried;
  b.line_ends.clear();
  file_ended = read_failed = false;
  for (std::size_t n = 0; n < kSlices; ++n) {
    if (got[n] < 0) {
      read_failed = true;
      break;
    }
    b.size += static_cast<std::size_t>(got[n]);
    b.line_ends.insert(b.line_ends.end(), b.slice_line_ends[n].begin(), b.slice_line_ends[n].end());
    if (static_cast<std::size_t>(got[n]) < slice_bytes) {
      file_ended = true;
      break;
    }
  }
  next_offset_ += static_cast<std::int64_t>(b.size - carried);
}

void BlockBatches::judge(BlockBatch& b, BlockPiece& piece) const {
  for (std::size_t block = piece.first_block; block < piece.end_block; ++block) {
    std::string_view header = line(b, block * block_records_);
    CellHeader& cell = b.cells[block];
    cell = CellHeader{};
    if (!clean_record(header) ||
        textio::read_internal(header, kHeaderFormat,
                              {&cell.TGRID1, &cell.TGRID2, &cell.TLON, &cell.TLAT},
                              {.error = true, .end = true}) != textio::ReadStatus::done) {
      piece.declined = block;
      return;
    }
    b.accepted[block] = accepts(search_, cell) ? 1 : 0;
  }
}

bool BlockBatches::convert_year(std::string_view record, std::size_t year,
                                textio::RecordBlock& series) const {
  // A CR or TAB among the fields read leaves them out of written form; after
  // them it changes nothing that is read.
  if (year_fields_copy_unchanged(record)) {
    std::array<char, 5 + kYearFields + 1> text;
    std::memcpy(text.data(), year_prefix_[year].data(), 5);
    std::memcpy(text.data() + 5, record.data(), kYearFields);
    text.back() = '\n';
    series.append_records({text.data(), text.size()});
    return true;
  }
  // Anything else the statements convert, as the plain scan does.
  if (!clean_record(record)) return false;
  std::array<std::int32_t, kMonths> wide{};
  std::array<std::int16_t, kMonths> values{};
  if (textio::read_internal(record, kYearRecordFormat, {std::span<std::int32_t>(wide)},
                            {.error = true, .end = true}) != textio::ReadStatus::done ||
      !narrow_year_record(wide, values)) {
    return false;
  }
  series.write(kSeriesYearFormat, {std::int64_t{search_.YRMIN + static_cast<std::int32_t>(year)},
                                   std::span<const std::int16_t>(values)});
  return true;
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
    std::string_view record;
    for (std::size_t year = 0; year < years; ++year) {
      record = line(b, first_record + year);
      if (!convert_year(record, year, piece.series)) {
        // The plain scan writes this cell again from its header record.
        piece.console.cut(sizes[0]);
        piece.series.cut(sizes[1]);
        piece.cell_list.cut(sizes[2]);
        piece.declined = block;
        return;
      }
    }
    piece.last_year_record = record;
    ++piece.accepted;
  }
}

void BlockBatches::make(BlockBatch& b) {
  bool file_ended = false;
  bool read_failed = false;
  read_and_find_lines(b, file_ended, read_failed);
  const std::size_t blocks = b.line_ends.size() / block_records_;
  b.cells.resize(blocks);
  b.accepted.assign(blocks, 0);
  b.pieces.resize((blocks + kBlocksPerPiece - 1) / kBlocksPerPiece);
  for (std::size_t p = 0; p < b.pieces.size(); ++p) {
    b.pieces[p].first_block = p * kBlocksPerPiece;
    b.pieces[p].end_block = std::min(blocks, (p + 1) * kBlocksPerPiece);
    b.pieces[p].declined = kNoBlock;
  }
  pool_.run(b.pieces.size(), [&](unsigned, std::size_t p) { judge(b, b.pieces[p]); });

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
    pool_.run(b.pieces.size(), [&](unsigned, std::size_t p) { convert(b, b.pieces[p]); });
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

  // What follows the blocks taken: more blocks, the end, or the plain scan.
  const std::size_t rest = taken == 0 ? 0 : b.line_ends[taken * block_records_ - 1] + 1;
  const bool records_left = b.line_ends.size() > taken * block_records_;
  carry_.clear();
  if (taken < blocks || read_failed || (file_ended && records_left) ||
      (!file_ended && (taken == 0 || b.size - rest > largest_carry_))) {
    b.end = BatchEnd::hand_over;
  } else if (file_ended) {
    b.end = BatchEnd::end_of_file;  // nothing after the last block is a record
  } else {
    b.end = BatchEnd::more;
    carry_.assign(b.text.get() + rest, b.size - rest);
  }
}

}  // namespace terravex::pdsi
