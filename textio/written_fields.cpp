#include "textio/written_fields.h"

#include <array>
#include <string_view>

#include "textio/edit_int.h"

namespace textio::detail {

namespace {

constexpr std::size_t kWidth = 6;

// Each character's kind in two bits, moved to its place in the field's
// shape; any other character sets a bit above the shape.
enum Kind : unsigned { blank = 0, minus = 1, nonzero_digit = 2, zero = 3 };
constexpr unsigned kOther = 1u << (2 * kWidth);

constexpr std::array<unsigned, 256> kind_table() {
  std::array<unsigned, 256> kinds{};
  for (unsigned c = 0; c < 256; ++c) {
    kinds[c] = c == ' '               ? blank
               : c == '-'             ? minus
               : c == '0'             ? zero
               : c >= '1' && c <= '9' ? nonzero_digit
                                      : kOther;
  }
  return kinds;
}
constexpr std::array<unsigned, 256> kKinds = kind_table();

// What a shape says of its field.
enum Form : unsigned char { not_written = 0, written = 1, written_wide = 2 };

// The written form as kinds: blanks, an optional minus sign, then digits to
// the end with no leading zero (a lone 0 stands for zero, never after a
// minus sign). Fields of five or six digits may lie beyond the range asked.
constexpr std::array<unsigned char, 1u << (2 * kWidth)> shape_table() {
  std::array<unsigned char, 1u << (2 * kWidth)> shapes{};
  for (unsigned shape = 0; shape < shapes.size(); ++shape) {
    std::size_t at = 0;
    const auto kind = [shape](std::size_t i) { return (shape >> (2 * i)) & 3u; };
    while (at < kWidth && kind(at) == blank) ++at;
    const bool negative = at < kWidth && kind(at) == minus;
    if (negative) ++at;
    if (at == kWidth || (kind(at) == zero && (negative || at + 1 < kWidth))) continue;
    bool digits = true;
    for (std::size_t i = at; i < kWidth; ++i) digits &= kind(i) == nonzero_digit || kind(i) == zero;
    if (digits) shapes[shape] = kWidth - at >= 5 ? written_wide : written;
  }
  return shapes;
}
constexpr auto kShapes = shape_table();

}  // namespace

bool i6_fields_in_written_form(const char* text, std::size_t count, std::int64_t min,
                               std::int64_t max) {
  for (std::size_t n = 0; n < count; ++n) {
    const auto* c = reinterpret_cast<const unsigned char*>(text + n * kWidth);
    const unsigned shape = kKinds[c[0]] | kKinds[c[1]] << 2 | kKinds[c[2]] << 4 |
                           kKinds[c[3]] << 6 | kKinds[c[4]] << 8 | kKinds[c[5]] << 10;
    if (shape >= kOther) return false;  // some character of no number
    const unsigned char form = kShapes[shape];
    if (form == not_written) return false;
    // Four digits at the most fit any range the programs ask for.
    if (form == written_wide || min > -9999 || max < 9999) {
      std::int64_t value = 0;
      in_written_form({text + n * kWidth, kWidth}, value);
      if (value < min || value > max) return false;
    }
  }
  return true;
}

}  // namespace textio::detail
