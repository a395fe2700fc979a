#include "textio/decimal_digits.h"

#include <charconv>
#include <cmath>

namespace textio::detail {

Digits significant_digits(float x) {
  Digits out;
  double magnitude = std::fabs(static_cast<double>(x));  // exact: a float widens without loss
  if (magnitude == 0.0) return out;
  // Scientific with 112 decimals is the exact expansion of any float.
  char text[160];
  auto result =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 112);
  const char* p = text;
  out.digit[out.count++] = *p++;
  ++p;  // the point
  while (out.count < 8 && *p != 'e') out.digit[out.count++] = *p++;
  while (*p != 'e') ++p;
  ++p;
  int exponent = 0;
  std::from_chars(*p == '+' ? p + 1 : p, result.ptr, exponent);
  out.exponent = exponent;
  // Trailing zeros carry no information; dropping them keeps later steps simple.
  while (out.count > 0 && out.digit[out.count - 1] == '0') --out.count;
  return out;
}

Digits round_at_place(const Digits& digits, int place) {
  Digits out;
  if (digits.count == 0) return out;
  // Digit i stands at the place exponent - i; keep those at place >= `place`.
  int keep = digits.exponent - place + 1;
  if (keep >= digits.count) return digits;  // nothing to drop
  if (keep < 0) return out;                 // the first dropped digit is a leading 0
  bool up = digits.digit[keep] >= '5';
  out.exponent = digits.exponent;
  out.count = keep;
  for (int i = 0; i < keep; ++i) out.digit[i] = digits.digit[i];
  if (up) {
    int i = keep - 1;
    while (i >= 0 && out.digit[i] == '9') out.digit[i--] = '0';
    if (i >= 0) {
      ++out.digit[i];
    } else {
      // Carry out of the first digit: 1 followed by the zeros, one place higher.
      for (int j = out.count; j > 0; --j) out.digit[j] = out.digit[j - 1];
      out.digit[0] = '1';
      ++out.count;
      ++out.exponent;
    }
  }
  while (out.count > 0 && out.digit[out.count - 1] == '0') --out.count;
  if (out.count == 0) out.exponent = 0;
  return out;
}

Digits round_to_significant(const Digits& digits, int count) {
  if (digits.count == 0) return digits;
  return round_at_place(digits, digits.exponent - count + 1);
}

}  // namespace textio::detail
