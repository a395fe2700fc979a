#include "textio/written_fields.h"

#include <array>
#include <string_view>

#include "textio/int_field.h"

namespace textio {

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

// Whether a field is in written form depends on its shape alone, so one
// field of each shape asks the edit itself. Its nonzero digits are 9s: the
// largest magnitude of the shape, which marks the shapes whose fields may lie
// beyond four digits.
const std::array<Form, kOther>& shape_forms() {
  static const std::array<Form, kOther> forms = [] {
    std::array<Form, kOther> table{};
    constexpr std::array<char, 4> kSample{' ', '-', '9', '0'};  // by Kind
    for (unsigned shape = 0; shape < kOther; ++shape) {
      std::array<char, kWidth> field{};
      for (std::size_t i = 0; i < kWidth; ++i) field[i] = kSample[(shape >> (2 * i)) & 3u];
      std::int64_t value = 0;
      if (in_written_form({field.data(), kWidth}, value)) {
        table[shape] = value > 9999 || value < -9999 ? written_wide : written;
      }
    }
    return table;
  }();
  return forms;
}

}  // namespace

bool i6_fields_in_written_form(const char* text, std::size_t count, std::int64_t min,
                               std::int64_t max) {
  const std::array<Form, kOther>& forms = shape_forms();
  for (std::size_t n = 0; n < count; ++n) {
    const auto* c = reinterpret_cast<const unsigned char*>(text + n * kWidth);
    const unsigned shape = kKinds[c[0]] | kKinds[c[1]] << 2 | kKinds[c[2]] << 4 |
                           kKinds[c[3]] << 6 | kKinds[c[4]] << 8 | kKinds[c[5]] << 10;
    if (shape >= kOther) return false;  // some character of no number
    const Form form = forms[shape];
    if (form == not_written) return false;
    // Four digits at the most fit any range the programs ask for.
    if (form == written_wide || min > -9999 || max < 9999) {
      std::int64_t value = 0;
      scan_int_field({text + n * kWidth, kWidth}, value);
      if (value < min || value > max) return false;
    }
  }
  return true;
}

}  // namespace textio
