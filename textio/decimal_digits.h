// The decimal digits behind every real that the layer writes: the exact
// decimal expansion of the float, cut to eight significant digits, then
// rounded half up in the digit string. Never printf or to_chars precision:
// both round ties to even (0.125 to two places would give 0.12; ours is 0.13).
#pragma once

#include "textio/internal_only.h"

namespace textio::detail {

// A magnitude as significant digits: value = 0.d1 d2 ... dn x 10^(exponent + 1),
// i.e. the first digit stands at the place 10^exponent. No digits means zero.
struct Digits {
  char digit[10];  // '0'..'9'; room for one carry digit beyond eight
  int count = 0;
  int exponent = 0;
};

// |x| to eight significant digits, later digits dropped (x finite).
Digits significant_digits(float x);

// Rounds half up so that the last digit kept stands at the place 10^place:
// the first dropped digit decides. The result may be zero (count 0) or gain a
// digit by carrying (99.996 to place -2 gives 100.00).
Digits round_at_place(const Digits& digits, int place);

// Rounds half up to `count` significant digits (count >= 1).
Digits round_to_significant(const Digits& digits, int count);

}  // namespace textio::detail
