// The window a grid-path search cuts from the land grid: the grid rows and the
// one or two column runs of the search region, and the row read format that
// converts only the region's fields of a row record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace terravex {

struct RegionBounds {
  float north = 0.0f, south = 0.0f, east = 0.0f, west = 0.0f;
};

struct Window {
  std::int32_t LTSKP1 = 0, LTSKP2 = 0, NLAT = 0;
  bool SPLIT = false;
  std::int32_t LNSKP1 = 0, LNSKP2 = 0, LNSKP3 = 0, LNSKP4 = 0;
  std::int32_t NLON = 0, NLON2 = 0, NCELL = 0;
};

// Cell centres: row J at -89.75 + 0.5 (J - 1), column K at -179.75 + 0.5 (K - 1).
std::array<float, 360> row_centres();
std::array<float, 720> column_centres();

// The rows and runs of a region. Always leaves rows within 1..360, columns
// within 1..720 and, when wrapped, two non-empty runs that do not overlap.
Window find_window(const RegionBounds& bounds);

// Where a row record holds the region's fields: one run of I5 fields, or two
// for a wrapped region. The row read format is written from it, and the grid
// loader's fast path takes the same fields by their byte offsets.
struct RowLayout {
  static constexpr std::int32_t kFieldWidth = 5;
  static constexpr std::int32_t kColumns = 720;
  struct Run {
    std::int32_t first_column = 1;
    std::int32_t fields = 0;
    std::int64_t offset() const { return std::int64_t{kFieldWidth} * (first_column - 1); }
    std::int64_t end() const { return offset() + std::int64_t{kFieldWidth} * fields; }
  };
  std::array<Run, 2> runs{};
  std::size_t run_count = 1;
};

RowLayout row_layout(const Window& window);

// The 65-character row read format for the runs of `window`.
std::string row_read_format(const Window& window);

}  // namespace terravex
