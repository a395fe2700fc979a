// Fw.d, both directions.
#pragma once

#include <string_view>

#include "textio/grow_buffer.h"
#include "textio/internal_only.h"

namespace textio::detail {

// |x| rounded to d decimals from its first eight significant digits, half up;
// blanks, the minus sign (never on a value that rounds to zero), the integer
// digits, the point and d decimals. A 0 before the point of a value below 1
// only when a column is left for it. INF and NaN right-aligned with their
// sign. w asterisks when it does not fit.
void write_fixed(GrowBuffer& record, float x, int width, int decimals);

// Blanks ignored; without a point the last d digits are decimals.
float read_fixed(std::string_view field, int decimals);

}  // namespace textio::detail
