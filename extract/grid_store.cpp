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
  const std::size_t size = static_cast<std::size_t>(std::max(0, years)) * kMonths *
                           static_cast<std::size_t>(rows_) *
                           static_cast<std::size_t>(cols1_ + cols2_);
  // Old values are never read by a later search; only the size matters.
  values_.resize(size);
  values_.shrink_to_fit();
}

std::size_t GridStore::index(int I, int P, int J, int K) const {
  const int width = cols1_ + cols2_;
  int column = K - first_col_;
  if (column < 0 || column >= cols1_) column = cols1_ + (K - first_col2_);
  return ((static_cast<std::size_t>(I - 1) * kMonths + static_cast<std::size_t>(P - 1)) *
              static_cast<std::size_t>(rows_) +
          static_cast<std::size_t>(J - first_row_)) *
             static_cast<std::size_t>(width) +
         static_cast<std::size_t>(column);
}

std::int16_t& GridStore::at(int I, int P, int J, int K) { return values_[index(I, P, J, K)]; }

std::int16_t GridStore::at(int I, int P, int J, int K) const {
  return values_[index(I, P, J, K)];
}

std::span<std::int16_t> GridStore::run(int I, int P, int J, int which) {
  const int first = which == 0 ? first_col_ : first_col2_;
  const int count = which == 0 ? cols1_ : cols2_;
  if (count == 0) return {};
  return {&values_[index(I, P, J, first)], static_cast<std::size_t>(count)};
}

}  // namespace terravex
