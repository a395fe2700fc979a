#include "textio/edit_int.h"


#include "textio/number_scan.h"

namespace textio::detail {

void write_int(GrowBuffer& record, std::int64_t value, int width) {
  // Digits are laid right to left straight into the field: rows of 720
  // values go through here, and small library copies cost more than this.
  const std::size_t field = static_cast<std::size_t>(width);
  char* at = record.extend(field);
  const bool negative = value < 0;
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char* p = at + field;
  std::size_t used = 0;
  do {
    if (used == field) break;
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++used;
  } while (magnitude != 0);
  if (magnitude != 0 || (negative && used == field)) {
    for (std::size_t i = 0; i < field; ++i) at[i] = '*';
    return;
  }
  if (negative) {
    *--p = '-';
    ++used;
  }
  for (std::size_t i = 0; i < field - used; ++i) at[i] = ' ';
}

std::int64_t read_int(std::string_view field) { return scan_integer(field); }

}  // namespace textio::detail
