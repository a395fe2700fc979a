// IDATA, the in-memory grid: 16-bit values by (year index, month, grid row,
// grid column), 1-based like the program's indices. It has room for the largest
// search, but a search lays it out over its own rows and column runs only, so
// a small region's search stays small in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace terravex {

class GridStore {
 public:
  static constexpr int kMaxYears = 143;
  static constexpr int kMonths = 12;
  static constexpr int kRows = 360;
  static constexpr int kColumns = 720;

  // Lays the grid out for a search: years 1..years, rows first_row..last_row,
  // and the columns of one run (first..last) or two (then also first2..last2).
  // An empty range (last < first) holds nothing.
  void layout(int years, int first_row, int last_row, int first_col, int last_col,
              int first_col2 = 1, int last_col2 = 0);

  std::int16_t& at(int I, int P, int J, int K);
  std::int16_t at(int I, int P, int J, int K) const;

  // The values of one run of columns of one row record, in column order, for
  // a read to fill: run 0 is first_col..last_col, run 1 first_col2..last_col2.
  std::span<std::int16_t> run(int I, int P, int J, int which);

 private:
  std::size_t index(int I, int P, int J, int K) const;

  std::vector<std::int16_t> values_;
  int rows_ = 0, first_row_ = 1;
  int first_col_ = 1, cols1_ = 0, first_col2_ = 1, cols2_ = 0;
};

}  // namespace terravex
