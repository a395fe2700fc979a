#include "textio/number_scan.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

#include "textio/int_field.h"
#include "textio/io_error.h"

namespace textio::detail {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Skips blanks from `at`; returns the position of the next other character.
std::size_t skip_blanks(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

}  // namespace

std::int64_t scan_integer(std::string_view text) {
  std::int64_t value = 0;
  switch (scan_int_field(text, value)) {
    case IntScan::ok:
      break;
    case IntScan::illegal_character:
      fail(Reason::illegal_character);
    case IntScan::overflow:
      fail(Reason::integer_overflow);
  }
  return value;
}

template <typename Int>
Int narrow_integer(std::int64_t value) {
  if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) {
    fail(Reason::integer_overflow);
  }
  return static_cast<Int>(value);
}

template std::int16_t narrow_integer<std::int16_t>(std::int64_t);
template std::int32_t narrow_integer<std::int32_t>(std::int64_t);

float scan_real(std::string_view text, int implied_decimals) {
  // The number is rebuilt as "-digits.digitsE±exponent" for from_chars; the
  // scratch keeps its storage, so steady-state reads allocate nothing.
  thread_local std::string scratch;
  scratch.clear();

  std::size_t at = skip_blanks(text, 0);
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    at = skip_blanks(text, at + 1);
  }
  if (at < text.size()) {
    char first = text[at];
    if (first == 'I' || first == 'i') {
      return negative ? -std::numeric_limits<float>::infinity()
                      : std::numeric_limits<float>::infinity();
    }
    if (first == 'N' || first == 'n') {
      float nan = std::numeric_limits<float>::quiet_NaN();
      return negative ? -nan : nan;
    }
  }
  if (negative) scratch += '-';
  bool point = false;
  bool any_digit = false;
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (c == ' ') continue;
    if (is_digit(c)) {
      scratch += c;
      any_digit = true;
    } else if (c == '.' && !point) {
      scratch += '.';
      point = true;
    } else {
      break;
    }
  }
  // Exponent: a letter E or D (optionally followed by a sign), or a sign alone.
  long exponent = 0;
  const bool has_exponent = at < text.size();
  if (has_exponent) {
    char c = text[at];
    bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd';
    if (!letter && c != '+' && c != '-') fail(Reason::illegal_character);
    if (letter) at = skip_blanks(text, at + 1);
    bool exponent_negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      exponent_negative = text[at] == '-';
      ++at;
    }
    bool exponent_digit = false;
    for (; at < text.size(); ++at) {
      char e = text[at];
      if (e == ' ') continue;
      if (!is_digit(e)) fail(Reason::illegal_character);
      exponent_digit = true;
      if (exponent < 100000) exponent = exponent * 10 + (e - '0');  // beyond any float
    }
    if (!exponent_digit) fail(Reason::illegal_character);
    if (exponent_negative) exponent = -exponent;
  }
  if (!any_digit) {
    if (has_exponent) fail(Reason::illegal_character);  // "e5" has no number before it
    return negative ? -0.0f : 0.0f;
  }
  if (!point) exponent -= implied_decimals;
  scratch += 'e';
  scratch += std::to_string(exponent);

  float value = 0;
  auto result = std::from_chars(scratch.data(), scratch.data() + scratch.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large or too small for a float: strtof gives the infinity or the zero.
    value = std::strtof(scratch.c_str(), nullptr);
  }
  return value;
}

}  // namespace textio::detail
