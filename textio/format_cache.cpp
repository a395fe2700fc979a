#include "textio/format_cache.h"

#include <array>
#include <string>
#include <unordered_map>

namespace textio::detail {

namespace {

// Lets the table be searched with a string_view, without making a string.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

using FormatTable =
    std::unordered_map<std::string, std::unique_ptr<const ParsedFormat>, TextHash, std::equal_to<>>;

struct ThreadFormats {
  FormatTable by_text;
  // Dropped when the table was last full; kept until it is full again, so
  // that a cursor still walking one of them stays valid.
  FormatTable retired;
  // Loops alternate a few formats: these are compared before the table is
  // searched, oldest replaced first.
  std::array<const ParsedFormat*, 4> recent{};
  std::size_t next_recent = 0;
};

}  // namespace

const ParsedFormat& cached_format(std::string_view text) {
  thread_local ThreadFormats formats;
  for (const ParsedFormat* format : formats.recent) {
    if (format != nullptr && format->text == text) return *format;
  }
  const ParsedFormat* format = nullptr;
  if (auto found = formats.by_text.find(text); found != formats.by_text.end()) {
    format = found->second.get();
  } else {
    std::unique_ptr<const ParsedFormat> parsed = parse_format(text);
    if (formats.by_text.size() >= kCachedFormats) {
      formats.retired = std::move(formats.by_text);
      formats.by_text.clear();
      formats.recent.fill(nullptr);
    }
    format = parsed.get();
    formats.by_text.emplace(parsed->text, std::move(parsed));
  }
  formats.recent[formats.next_recent] = format;
  formats.next_recent = (formats.next_recent + 1) % formats.recent.size();
  return *format;
}

}  // namespace textio::detail
