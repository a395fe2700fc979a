#include "textio/record_rules.h"

#include <cstring>

namespace textio {

bool changed_when_taken(std::string_view line) {
  if (line.empty()) return false;
  // Two memchr passes are far quicker than a per-character test on long records.
  return std::memchr(line.data(), '\r', line.size()) != nullptr ||
         std::memchr(line.data(), '\t', line.size()) != nullptr;
}

std::optional<std::string_view> unchanged_record(std::string_view bytes, bool whole) {
  if (whole && !bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
  if (changed_when_taken(bytes)) return std::nullopt;
  return bytes;
}

}  // namespace textio
