// The one number scanner behind every numeric input, fixed field or free form.
// Blanks are dropped (a fixed field ignores them; a free-form token has none).
// Failures throw IoFailure (illegal character, integer overflow). Every call
// is safe from any thread, workers included.
#pragma once

#include <cstdint>
#include <string_view>

#include "textio/internal_only.h"

namespace textio::detail {

// An optional sign followed by digits; nothing, or a sign alone, is 0.
std::int64_t scan_integer(std::string_view text);

// A sign, digits, a point and an exponent (E or D in either case, or a sign,
// followed by digits). Without a point the last `implied_decimals` digits are
// decimals. A text that starts (after its sign) with I or N is an infinity or
// a NaN. Converted straight to float, so it is rounded only once.
float scan_real(std::string_view text, int implied_decimals);

// Stores a scanned integer into a variable of its size, or fails with
// integer overflow when it does not fit.
template <typename Int>
Int narrow_integer(std::int64_t value);

}  // namespace textio::detail
