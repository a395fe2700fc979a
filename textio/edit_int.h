// Iw, both directions.
#pragma once

#include "textio/internal_only.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "textio/grow_buffer.h"

namespace textio::detail {

// Right-aligned in w columns, a minus sign before the first digit, no plus
// sign; w asterisks when the value needs more than w columns.
void write_int(GrowBuffer& record, std::int64_t value, int width);

// A field of blanks is 0; blanks anywhere are ignored.
std::int64_t read_int(std::string_view field);

// True when `field` is exactly what write_int writes, in a field of its width,
// for the value read_int reads from it: blanks, then an optional minus sign
// and digits without a leading zero (a lone 0 for zero). `value` is then that
// value. Such a field is copied rather than read and written again, millions
// of times a search, so it is inline. Safe from any thread.
inline bool in_written_form(std::string_view field, std::int64_t& value) {
  // Wider fields than this could overflow; no program writes one.
  constexpr std::ptrdiff_t kMostDigits = 18;
  const char* p = field.data();
  const char* const end = p + field.size();
  while (p < end && *p == ' ') ++p;
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  // Blanks read as 0 but are written as a 0; "-0" and "007" lose characters.
  if (p == end || end - p > kMostDigits || (*p == '0' && (negative || end - p > 1))) return false;
  std::int64_t magnitude = 0;
  for (; p < end; ++p) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    if (digit > 9) return false;
    magnitude = magnitude * 10 + digit;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace textio::detail
