/*
 * Moves character values between records and variables for A and Aw, truncating or blank-padding
 * as the width and the variable's length require.
 */
#include "textio/edit_chars.h"

#include <cstring>

namespace textio::detail {

void write_chars(GrowBuffer& record, std::string_view value, int width) {
  if (width < 0) return record.append(value);
  std::size_t field = static_cast<std::size_t>(width);
  // A3 of "HELLO" writes "HEL"; A5 of "HI" writes three blanks, then "HI".
  if (field <= value.size()) return record.append(value.substr(0, field));
  record.append(field - value.size(), ' ');
  record.append(value);
}

void read_chars(std::string_view field, std::span<char> variable) {
  if (variable.empty()) return;
  if (variable.size() < field.size()) field = field.substr(field.size() - variable.size());
  if (!field.empty()) std::memcpy(variable.data(), field.data(), field.size());
  // With an empty field the memcpy is skipped and blanks fill the whole variable.
  std::memset(variable.data() + field.size(), ' ', variable.size() - field.size());
}

}  // namespace textio::detail
