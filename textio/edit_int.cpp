#include "textio/edit_int.h"

#include <charconv>
#include <cstring>

#include "textio/number_scan.h"

namespace textio::detail {

void write_int(GrowBuffer& record, std::int64_t value, int width) {
  char text[24];
  auto result = std::to_chars(text, text + sizeof text, value);
  std::size_t length = static_cast<std::size_t>(result.ptr - text);
  std::size_t field = static_cast<std::size_t>(width);
  char* at = record.extend(field);
  if (length > field) {
    std::memset(at, '*', field);
    return;
  }
  std::memset(at, ' ', field - length);
  std::memcpy(at + field - length, text, length);
}

std::int64_t read_int(std::string_view field) { return scan_integer(field); }

}  // namespace textio::detail
