/*
 * Counts how many cells a thinning factor keeps: thinned_cells multiplies the row passes, taken
 * through real_passes with single-precision operands, by the column passes from integer_passes,
 * and kept_percentage gives a kept count as a share of the region's cells.
 */
#include "extract/thinning_count.h"

#include <cmath>
#include <limits>

namespace terravex {

std::int64_t integer_passes(std::int64_t first, std::int64_t last, std::int64_t step) {
  const std::int64_t span = last - first;
  // When first equals last there is one pass whatever the step's sign; for first 1, last 5, step 2
  // the result is (4 + 2) / 2 = 3, visiting 1, 3 and 5.
  if (span != 0 && (span < 0) != (step < 0)) return 0;
  return (span + step) / step;
}

std::int64_t real_passes(float first, float last, float step) {
  const double span = static_cast<double>(last) - static_cast<double>(first);
  if (span != 0.0 && (span < 0.0) != (step < 0.0f)) return 0;
  return static_cast<std::int64_t>((span + static_cast<double>(step)) / static_cast<double>(step));
}

std::int32_t thinned_cells(std::int32_t rows, std::int32_t columns, std::int32_t step) {
  const std::int64_t row_passes =
      real_passes(1.0f, static_cast<float>(rows), static_cast<float>(step));
  const std::int64_t column_passes = integer_passes(1, columns, step);
  return static_cast<std::int32_t>(row_passes * column_passes);
}

float kept_percentage(std::int32_t kept, std::int32_t cells) {
  if (cells == 0) return -std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(static_cast<double>(static_cast<float>(kept)) /
                            static_cast<double>(static_cast<float>(cells)) * 100.0);
}

}  // namespace terravex
