/*
 * Fw.d both ways: writing reserves w columns, rounds the float's significant digits at the d-th
 * decimal place and lays them out right-aligned, or fills the columns with asterisks. Reading
 * scans the field as a real with d implied decimals.
 */
#include "textio/edit_real.h"

#include <cmath>
#include <cstring>

#include "textio/decimal_digits.h"
#include "textio/number_scan.h"

namespace textio::detail {

namespace {

void asterisks(char* at, std::size_t width) { std::memset(at, '*', width); }

}  // namespace

void write_fixed(GrowBuffer& record, float x, int width, int decimals) {
  const std::size_t field = static_cast<std::size_t>(width);
  char* at = record.extend(field);
  const bool sign_bit = std::signbit(x);

  if (!std::isfinite(x)) {
    const char* word = std::isnan(x) ? "NaN" : "INF";
    // -NaN needs four columns, so F3.1 of it writes ***.
    std::size_t length = 3 + (sign_bit ? 1 : 0);
    if (length > field) return asterisks(at, field);
    std::memset(at, ' ', field - length);
    char* p = at + field - length;
    if (sign_bit) *p++ = '-';
    std::memcpy(p, word, 3);
    return;
  }

  // 2.5 with F5.0: the digits are 25 at exponent 0, and the dropped 5 rounds up, giving 3.
  Digits rounded = round_at_place(significant_digits(x), -decimals);
  // Layout as counts: integer digits, and the digit of each place from the
  // highest integer place down to 10^-decimals.
  const bool negative = sign_bit && rounded.count > 0;  // minus zero and -0.0004 lose the sign
  const int integer_digits = rounded.count > 0 && rounded.exponent >= 0 ? rounded.exponent + 1 : 0;
  std::size_t needed = (negative ? 1u : 0u) + static_cast<std::size_t>(integer_digits) + 1 +
                       static_cast<std::size_t>(decimals);
  bool leading_zero = false;
  // F4.3 of 0.5 needs exactly four columns and writes .500; F5.3 has one column to spare and
  // writes 0.500.
  if (integer_digits == 0 && needed < field) {
    leading_zero = true;
    ++needed;
  }
  if (needed > field) return asterisks(at, field);

  std::memset(at, ' ', field - needed);
  char* p = at + field - needed;
  if (negative) *p++ = '-';
  if (leading_zero) *p++ = '0';
  auto digit_at_place = [&rounded](int place) {
    // Places outside the kept digits read as 0, so 100 shows its trailing zeros and 0.05 the zeros
    // after its point.
    int index = rounded.exponent - place;
    return index >= 0 && index < rounded.count ? rounded.digit[index] : '0';
  };
  for (int place = integer_digits - 1; place >= 0; --place) *p++ = digit_at_place(place);
  *p++ = '.';
  for (int place = -1; place >= -decimals; --place) *p++ = digit_at_place(place);
}

float read_fixed(std::string_view field, int decimals) { return scan_real(field, decimals); }

}  // namespace textio::detail
