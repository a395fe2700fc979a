// Integer fields, both directions: the one scanner and the one layout behind
// the Iw edit, the number scanner and the fast paths' bulk readers and
// writers. Every function here is pure and safe from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace textio {

enum class IntScan { ok, illegal_character, overflow };

// The digits from `p` on, passing over `filler` wherever it stands (a blank in
// a fixed field; a CR, which the layer drops, in a line taken as it stands):
// returns the first other character's position, or `end`. Leading zeros do
// not count as significant; past 19 significant digits only the count grows.
inline const char* take_digits(const char* p, const char* end, char filler,
                               std::uint64_t& magnitude, int& significant, bool& any_digit) {
  for (; p < end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit > 9) {
      if (*p != filler) break;
      continue;
    }
    any_digit = true;
    if (magnitude == 0 && digit == 0) continue;
    if (++significant <= 19) magnitude = magnitude * 10 + digit;
  }
  return p;
}

// An Iw field as input: blanks anywhere are ignored, then an optional sign and
// digits; nothing, or a sign alone, is 0. A value too large for 64 bits is an
// overflow even where an illegal character follows it.
inline IntScan scan_int_field(std::string_view field, std::int64_t& value) {
  const char* p = field.data();
  const char* end = p + field.size();
  while (p < end && *p == ' ') ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint64_t magnitude = 0;
  int significant = 0;
  bool any_digit = false;
  p = take_digits(p, end, ' ', magnitude, significant, any_digit);
  const std::uint64_t largest = (std::uint64_t{1} << 63) - (negative ? 0 : 1);
  if (significant > 19 || magnitude > largest) return IntScan::overflow;
  if (p != end) return IntScan::illegal_character;
  value =
      negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return IntScan::ok;
}

// `value` as an Iw output field of `width` characters at `field`:
// right-aligned, a minus sign before the first digit, no plus sign; `width`
// asterisks when it needs more columns.
void lay_out_int(char* field, std::int64_t value, int width);

// True when `field` is exactly what lay_out_int writes, at the field's width,
// for the value scan_int_field reads from it; `value` is then that value. A
// fast path copies such a field rather than reading and writing it again. A
// field wider than 32 columns is never taken so (no program writes one).
bool in_written_form(std::string_view field, std::int64_t& value);

// A run of I5 fields, one for each value, from `out` on: the condensed files'
// rows. Fields that fit are copied from a table laid out once by lay_out_int.
void lay_out_i5_run(std::span<const std::int32_t> values, char* out);

}  // namespace textio
