// IDATA, the in-memory grid: 16-bit values by (year index, month, grid row,
// grid column), 1-based like the program's indices. It has room for the largest
// search, but a search lays it out over its own rows and column runs only, so
// a small region's search stays small in memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace terravex {

class GridStore {
 public:
  static constexpr int kMaxYears = 143;
  static constexpr int kMonths = 12;
  static constexpr int kRows = 360;
  static constexpr int kColumns = 720;
  // The value of a month without data; a cell without data in the first month
  // of the span is taken for ocean.
  static constexpr std::int16_t kMissing = -999;

  // Lays the grid out for a search: years 1..years, rows first_row..last_row,
  // and the columns of one run (first..last) or two (then also first2..last2).
  // An empty range (last < first) holds nothing. Values of an earlier search
  // are not kept: the search's loader fills every element it lays out.
  void layout(int years, int first_row, int last_row, int first_col, int last_col,
              int first_col2 = 1, int last_col2 = 0);

  std::int16_t& at(int I, int P, int J, int K) { return values_[index(I, P, J, K)]; }
  std::int16_t at(int I, int P, int J, int K) const { return values_[index(I, P, J, K)]; }

  // The twelve months of year index I of the cell in row J, column K.
  std::array<std::int16_t, kMonths> months(int I, int J, int K) const {
    std::array<std::int16_t, kMonths> values{};
    const std::size_t month_stride = static_cast<std::size_t>(rows_) * width();
    std::size_t at = index(I, 1, J, K);
    for (std::int16_t& value : values) {
      value = values_[at];
      at += month_stride;
    }
    return values;
  }

  // The values of one run of columns of one row record, in column order, for
  // a read to fill: run 0 is first_col..last_col, run 1 first_col2..last_col2.
  std::span<std::int16_t> run(int I, int P, int J, int which);

 private:
  std::size_t width() const { return static_cast<std::size_t>(cols1_ + cols2_); }

  std::size_t index(int I, int P, int J, int K) const {
    int column = K - first_col_;
    if (column < 0 || column >= cols1_) column = cols1_ + (K - first_col2_);
    return ((static_cast<std::size_t>(I - 1) * kMonths + static_cast<std::size_t>(P - 1)) *
                static_cast<std::size_t>(rows_) +
            static_cast<std::size_t>(J - first_row_)) *
               width() +
           static_cast<std::size_t>(column);
  }

  // Not cleared when laid out: for the whole grid that would be hundreds of
  // megabytes written before the loader writes them again.
  std::unique_ptr<std::int16_t[]> values_;
  std::size_t size_ = 0;
  int rows_ = 0, first_row_ = 1;
  int first_col_ = 1, cols1_ = 0, first_col2_ = 1, cols2_ = 0;
};

}  // namespace terravex
