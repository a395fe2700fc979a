// What the condenser reports for one file: the rows written and the smallest
// and largest value of those rows.
#pragma once

#include <cstdint>
#include <span>

namespace condense {

inline constexpr int kRowValues = 720;

struct FileSummary {
  std::int32_t K = 1;  // the row counter: K - 1 rows are written
  std::int32_t MIN = 99999999;
  std::int32_t MAX = -99999999;

  // Counts a complete row. Both tests apply to every value, so the first value
  // sets MIN and MAX alike.
  void add_row(std::span<const std::int32_t> DATA) {
    for (const std::int32_t value : DATA) {
      if (value > MAX) MAX = value;
      if (value < MIN) MIN = value;
    }
    ++K;
  }
};

}  // namespace condense
