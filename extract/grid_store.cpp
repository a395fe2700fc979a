/*
 * Lays IDATA out as one flat array of year, month, row and both column runs side by side, and
 * hands the loader one run of a row record at a time to fill.
 */
#include "extract/grid_store.h"

#include <algorithm>

namespace terravex {

void GridStore::layout(int years, int first_row, int last_row, int first_col, int last_col,
                       int first_col2, int last_col2) {
  first_row_ = first_row;
  rows_ = std::max(0, last_row - first_row + 1);
  first_col_ = first_col;
  cols1_ = std::max(0, last_col - first_col + 1);
  first_col2_ = first_col2;
  cols2_ = std::max(0, last_col2 - first_col2 + 1);
  // For example, 2 years, rows 10..19 and runs 1..5 and 700..720 take 2*12*10*26 = 6240 values.
  const std::size_t size = static_cast<std::size_t>(std::max(0, years)) * kMonths *
                           static_cast<std::size_t>(rows_) * width();
  // An unchanged size keeps the old array, which the loader overwrites.
  if (size != size_) {
    values_.reset();  // the old grid goes before the new one is taken
    values_.reset(new std::int16_t[size]);
    size_ = size;
  }
}

std::span<std::int16_t> GridStore::run(int I, int P, int J, int which) {
  const int first = which == 0 ? first_col_ : first_col2_;
  const int count = which == 0 ? cols1_ : cols2_;
  // An empty run yields an empty span without indexing values_.
  if (count == 0) return {};
  return {&values_[index(I, P, J, first)], static_cast<std::size_t>(count)};
}

}  // namespace terravex
