// Row records of a condensed file read with the row read format that the
// region window builds for any search region, through a unit as the grid
// loader reads them. The window must stay inside the grid, and every read
// must give exactly the values of a plain reading of the region's fields, or
// fail exactly when a plain reading finds a field that is no integer.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "extract/region_window.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/memory_files.h"
#include "textio/textio.h"

namespace {

constexpr int kInput = 13;
// Reads that fail before the rest of a file is left unread.
constexpr int kFailedReads = 4;

// A bound: mostly quarter degrees in and just past the grid's range (the
// centres and the edges between them), sometimes any float at all.
float bound(fuzz::Input& input, bool any_float) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits = (bits << 8) | input.byte();
  if (any_float) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  return static_cast<float>(static_cast<int>(bits % 1600u) - 800) * 0.25f;
}

FUZZ_REFERENCE void check_window(const terravex::Window& w) {
  FUZZ_CHECK(w.LTSKP1 >= 1 && w.LTSKP1 <= 360);
  FUZZ_CHECK(w.LTSKP2 >= w.LTSKP1 - 1 && w.LTSKP2 <= 360);
  if (!w.SPLIT) {
    FUZZ_CHECK(w.LNSKP1 >= 1 && w.LNSKP1 <= 720);
    FUZZ_CHECK(w.LNSKP2 >= 0 && w.LNSKP2 <= 720);
  } else {
    FUZZ_CHECK(w.LNSKP1 == 1 && w.LNSKP1 <= w.LNSKP2);
    FUZZ_CHECK(w.LNSKP2 < w.LNSKP3 && w.LNSKP3 <= w.LNSKP4 && w.LNSKP4 == 720);
  }
}

// One five-character integer field as a plain reading takes it: blanks
// ignored, then an optional sign and digits; false for any other character.
// Plain loops over pointers: library calls would not be inlined here.
FUZZ_REFERENCE bool plain_field(const char* field, std::size_t length, std::int32_t& value) {
  bool first = true;
  bool negative = false;
  value = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = field[i];
    if (c == ' ') continue;
    const bool sign = first && (c == '+' || c == '-');
    first = false;
    if (sign) {
      negative = c == '-';
      continue;
    }
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  return true;
}

FUZZ_REFERENCE std::vector<int> wanted_columns(const terravex::Window& w) {
  std::vector<int> columns;
  for (int k = w.LNSKP1; k <= w.LNSKP2; ++k) columns.push_back(k);
  if (w.SPLIT) {
    for (int k = w.LNSKP3; k <= w.LNSKP4; ++k) columns.push_back(k);
  }
  return columns;
}

// The read gave `row` with `status`: a plain reading of the record must agree.
FUZZ_REFERENCE void check_row(std::string_view record, const int* columns, std::size_t count,
                              textio::ReadStatus status, const std::int32_t* row) {
  const char* text = record.data();
  const std::size_t size = record.size();
  // A comma ends a field early and moves the fields after it: only records
  // without one have fields fixed by their position.
  if (std::memchr(text, ',', size) != nullptr) return;
  const bool done = status == textio::ReadStatus::done;
  bool readable = count > 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t start = static_cast<std::size_t>(5 * (columns[i] - 1));
    std::int32_t value = 0;  // past the record's end: blanks
    if (start < size && !plain_field(text + start, std::min<std::size_t>(5, size - start), value)) {
      readable = false;
      break;
    }
    if (done) FUZZ_CHECK(row[i] == value);
  }
  FUZZ_CHECK(done == readable);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::keep_process_alive();
  fuzz::Input input(data, size);
  const bool any_float = (input.byte() & 1u) != 0;
  terravex::RegionBounds bounds;
  bounds.north = bound(input, any_float);
  bounds.south = bound(input, any_float);
  bounds.east = bound(input, any_float);
  bounds.west = bound(input, any_float);

  const terravex::Window w = terravex::find_window(bounds);
  check_window(w);
  const std::string format = terravex::row_read_format(w);
  FUZZ_CHECK(format.size() == 65);
  const std::vector<int> columns = wanted_columns(w);

  fuzz::MemoryFiles::installed().fill("mem:rows", input.rest());
  const fuzz::ReferenceRecords records(input.rest());
  textio::open_read(kInput, "mem:rows", textio::UnendedLine::ends_file);

  std::array<std::int32_t, 720> row{};
  const int run1 = std::max(0, w.LNSKP2 - w.LNSKP1 + 1);
  const int run2 = w.SPLIT ? w.LNSKP4 - w.LNSKP3 + 1 : 0;
  const std::span<std::int32_t> first_run(row.data(), static_cast<std::size_t>(run1));
  const std::span<std::int32_t> second_run(row.data() + run1, static_cast<std::size_t>(run2));
  int failed = 0;
  for (std::size_t n = 0; n < records.size(); ++n) {
    const std::string_view record = records[n];
    const textio::ReadStatus status =
        w.SPLIT ? textio::read(kInput, format, {first_run, second_run}, {true, true})
                : textio::read(kInput, format, {first_run}, {true, true});
    FUZZ_CHECK(status != textio::ReadStatus::end);
    check_row(record, columns.data(), columns.size(), status, row.data());
    // A failed read costs an exception, dear under the sanitizers; past a
    // few, more of them in one file explore nothing new.
    if (status == textio::ReadStatus::error && ++failed == kFailedReads) break;
  }
  if (run1 > 0 && failed < kFailedReads) {
    FUZZ_CHECK(textio::read(kInput, format, {first_run}, {true, true}) == textio::ReadStatus::end);
  }
  textio::close(kInput);
  return 0;
}
