// A format text taken item by item as the statement asks for it. The text is
// read into its items once (see format_cache.h) and the cursor walks them.
// Blanks outside literals mean nothing (also inside a count, so a format built
// at run time with counts in fixed columns works), letters may be of either
// case, and commas are only separators, so they may be left out next to
// literals and after slashes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "textio/internal_only.h"

namespace textio::detail {

enum class FormatKind { literal, skip, slash, dollar, integer, fixed, chars, end };

struct FormatItem {
  FormatKind kind = FormatKind::end;
  int count = 1;             // repeat count (data descriptors, slash) or n of nX
  int width = -1;            // Iw, Fw.d, Aw; -1 for A without a width
  int decimals = 0;          // d of Fw.d
  std::string_view literal;  // raw text between the quotes (doubled quotes still doubled)
  char quote = '\'';
};

// Repeat counts, nX and widths run from 1 to this; a larger number is refused
// rather than building a record the size of it.
inline constexpr int kMaxFormatNumber = 32767;

// A format text read into its items. Never moved once made: the literals are
// views into its own copy of the text.
struct ParsedFormat {
  std::string text;
  std::vector<FormatItem> items;  // the last one is FormatKind::end
  bool has_data_descriptor = false;
};

// Reads the whole format, so a bad format fails as the statement starts,
// before anything is written or read. Throws IoFailure. Safe from any thread.
std::unique_ptr<const ParsedFormat> parse_format(std::string_view format);

class FormatCursor {
 public:
  // The format as parsed before on this thread, or parsed now. Throws IoFailure.
  explicit FormatCursor(std::string_view format);

  // The next item; FormatKind::end at the closing parenthesis, and again on
  // every later call. Repeats come folded: "12i6" is one item with count 12.
  const FormatItem& next() {
    const FormatItem& item = format_->items[at_];
    if (item.kind != FormatKind::end) ++at_;
    return item;
  }
  // Back to the first item (reversion when values remain).
  void restart() { at_ = 0; }
  bool has_data_descriptor() const { return format_->has_data_descriptor; }

 private:
  const ParsedFormat* format_;  // kept by the thread's cache
  std::size_t at_ = 0;
};

// Appends a literal's characters: subtle, a doubled quote inside is one quote.
template <typename Append>
void for_each_literal_piece(const FormatItem& item, Append append) {
  std::string_view rest = item.literal;
  for (;;) {
    std::size_t quote = rest.find(item.quote);
    if (quote == std::string_view::npos) {
      append(rest);
      return;
    }
    append(rest.substr(0, quote + 1));  // the first of the two quotes
    rest.remove_prefix(quote + 2);
  }
}

}  // namespace textio::detail
