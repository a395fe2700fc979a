#include "textio/int_field.h"

#include <cstring>
#include <vector>

namespace textio {

void lay_out_int(char* field, std::int64_t value, int width) {
  // Digits are laid right to left straight into the field: rows of 720
  // values go through here, and small library copies cost more than this.
  const std::size_t size = static_cast<std::size_t>(width);
  const bool negative = value < 0;
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char* p = field + size;
  std::size_t used = 0;
  do {
    if (used == size) break;
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++used;
  } while (magnitude != 0);
  if (magnitude != 0 || (negative && used == size)) {
    std::memset(field, '*', size);
    return;
  }
  if (negative) {
    *--p = '-';
    ++used;
  }
  std::memset(field, ' ', size - used);
}

bool in_written_form(std::string_view field, std::int64_t& value) {
  constexpr std::size_t kWidest = 32;
  std::int64_t read = 0;
  if (field.size() > kWidest || scan_int_field(field, read) != IntScan::ok) return false;
  char written[kWidest];
  lay_out_int(written, read, static_cast<int>(field.size()));
  if (field != std::string_view(written, field.size())) return false;
  value = read;
  return true;
}

namespace {

// Every I5 field that fits, laid out once: a row is then copies of entries.
constexpr std::int32_t kSmallestFitting = -9999;
constexpr std::int32_t kLargestFitting = 99999;

const char* fitting_i5_fields() {
  static const std::vector<char> fields = [] {
    std::vector<char> table(static_cast<std::size_t>(kLargestFitting - kSmallestFitting + 1) * 5);
    for (std::int32_t value = kSmallestFitting; value <= kLargestFitting; ++value) {
      lay_out_int(table.data() + static_cast<std::size_t>(value - kSmallestFitting) * 5, value, 5);
    }
    return table;
  }();
  return fields.data();
}

}  // namespace

void lay_out_i5_run(std::span<const std::int32_t> values, char* out) {
  const char* fields = fitting_i5_fields();
  for (const std::int32_t value : values) {
    if (value < kSmallestFitting || value > kLargestFitting) {
      std::memcpy(out, "*****", 5);  // too wide for its field
    } else {
      std::memcpy(out, fields + static_cast<std::size_t>(value - kSmallestFitting) * 5, 5);
    }
    out += 5;
  }
}

}  // namespace textio
