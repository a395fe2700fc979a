// A format text read lazily, item by item, as the statement asks for it: no
// syntax tree and no allocation. Blanks outside literals mean nothing (also
// inside a count, so a format built at run time with counts in fixed columns
// works), letters may be of either case, and commas are only separators, so
// they may be left out next to literals and after slashes.
#pragma once

#include <string_view>

namespace textio::detail {

enum class FormatKind { literal, skip, slash, dollar, integer, fixed, chars, end };

struct FormatItem {
  FormatKind kind = FormatKind::end;
  int count = 1;      // repeat count (data descriptors, slash) or n of nX
  int width = -1;     // Iw, Fw.d, Aw; -1 for A without a width
  int decimals = 0;   // d of Fw.d
  std::string_view literal;  // raw text between the quotes (doubled quotes still doubled)
  char quote = '\'';
};

// Repeat counts, nX and widths run from 1 to this; a larger number is refused
// rather than building a record the size of it.
inline constexpr int kMaxFormatNumber = 32767;

class FormatCursor {
 public:
  // Checks the whole format first, so a bad format fails as the statement
  // starts, before anything is written or read. Throws IoFailure.
  explicit FormatCursor(std::string_view format);

  // The next item; FormatKind::end at the closing parenthesis. Repeats come
  // folded: "12i6" is one item with count 12.
  FormatItem next();
  // Back to the first item (reversion when values remain).
  void restart() { at_ = start_; }
  bool has_data_descriptor() const { return has_data_; }

 private:
  std::string_view text_;
  std::size_t start_ = 0;
  std::size_t at_ = 0;
  bool has_data_ = false;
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
