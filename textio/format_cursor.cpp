/*
 * Turns a format text into a list of items once. parse_format keeps its own copy of the text and
 * calls parse_item until the closing parenthesis; each call starts a Scanner at the current offset
 * and moves that offset past the item. The Scanner skips blanks and folds case, so counts and
 * widths may hold blanks. Any error throws before a format is returned, and FormatCursor takes its
 * items from the thread's cache rather than parsing them itself.
 */
#include "textio/format_cursor.h"

#include "textio/format_cache.h"
#include "textio/io_error.h"

namespace textio::detail {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

class Scanner {
 public:
  Scanner(std::string_view text, std::size_t at) : text_(text), at_(at) {}

  // The next character that is not a blank, folded to lower case; 0 at the end.
  char peek() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    return at_ < text_.size() ? lower(text_[at_]) : '\0';
  }
  void advance() { ++at_; }
  std::size_t position() const { return at_; }

  // An unsigned number whose digits may have blanks between them; -1 when
  // there is none. Saturates above the largest allowed number.
  int number() {
    if (!is_digit(peek())) return -1;
    long value = 0;
    while (is_digit(peek())) {
      if (value <= kMaxFormatNumber) value = value * 10 + (text_[at_] - '0');
      advance();
    }
    return static_cast<int>(value);
  }

  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
  std::size_t at_;
};

void check_count(int count) {
  if (count == 0 || count > kMaxFormatNumber) fail(Reason::illegal_repeat_count);
}

void check_width(int width) {
  if (width < 1 || width > kMaxFormatNumber) fail(Reason::format_syntax);
}

// Reads one item starting at `at`; returns it and moves `at` past it.
FormatItem parse_item(std::string_view text, std::size_t& at) {
  Scanner scan(text, at);
  FormatItem item;
  char c = scan.peek();
  // Commas are skipped, so "(i5,,i5)" and a comma just before ')' are accepted.
  while (c == ',') {
    scan.advance();
    c = scan.peek();
  }
  int count = scan.number();
  c = scan.peek();
  switch (c) {
    case ')':
      // A count with nothing to repeat, as in "(3)", is a syntax error.
      if (count >= 0) fail(Reason::format_syntax);
      item.kind = FormatKind::end;
      break;
    case '\'':
    case '"': {
      if (count >= 0) fail(Reason::format_syntax);
      // The literal is taken from the raw text with its blanks kept; scanning on from the quote, a
      // doubled quote, as in 'it''s', is stepped over, and the first lone quote ends the literal.
      std::size_t begin = scan.position() + 1;
      std::size_t end = begin;
      for (;;) {
        end = text.find(c, end);
        if (end == std::string_view::npos) fail(Reason::format_syntax);
        if (end + 1 < text.size() && text[end + 1] == c) {
          end += 2;  // a doubled quote stands for one
          continue;
        }
        break;
      }
      item.kind = FormatKind::literal;
      item.quote = c;
      item.literal = text.substr(begin, end - begin);
      at = end + 1;
      return item;
    }
    case '/':
      item.kind = FormatKind::slash;
      if (count >= 0) check_count(count);
      // Slash and X take a count of 1 when none is written.
      item.count = count >= 0 ? count : 1;
      scan.advance();
      break;
    case '$':
    case '\\':
      if (count >= 0) fail(Reason::format_syntax);
      item.kind = FormatKind::dollar;
      scan.advance();
      break;
    case 'x':
      if (count >= 0) check_count(count);
      item.kind = FormatKind::skip;
      item.count = count >= 0 ? count : 1;
      scan.advance();
      break;
    case 'i':
    case 'f':
    case 'a': {
      if (count >= 0) check_count(count);
      item.count = count >= 0 ? count : 1;
      scan.advance();
      int width = scan.number();
      if (c == 'a') {
        item.kind = FormatKind::chars;
        if (width >= 0) check_width(width);
        item.width = width;
        break;
      }
      check_width(width);
      item.width = width;
      if (c == 'i') {
        item.kind = FormatKind::integer;
        break;
      }
      item.kind = FormatKind::fixed;
      // F needs its decimals: "f8" without ".d" is refused, while d = 0 is allowed.
      if (scan.peek() != '.') fail(Reason::format_syntax);
      scan.advance();
      item.decimals = scan.number();
      if (item.decimals < 0 || item.decimals > kMaxFormatNumber) fail(Reason::format_syntax);
      break;
    }
    default:
      // Nested groups, other descriptors, a missing closing parenthesis.
      fail(Reason::format_syntax);
  }
  at = scan.position();
  return item;
}

}  // namespace

std::unique_ptr<const ParsedFormat> parse_format(std::string_view format) {
  auto parsed = std::make_unique<ParsedFormat>();
  parsed->text = format;
  // The view is taken after the copy, so the literal views stay valid as long as the heap-held
  // ParsedFormat lives.
  const std::string_view text = parsed->text;  // the literals view into the kept copy
  Scanner scan(text, 0);
  if (scan.peek() != '(') fail(Reason::format_syntax);
  scan.advance();
  std::size_t at = scan.position();
  for (;;) {
    const FormatItem& item = parsed->items.emplace_back(parse_item(text, at));
    if (item.kind == FormatKind::end) break;
    if (item.kind == FormatKind::integer || item.kind == FormatKind::fixed ||
        item.kind == FormatKind::chars) {
      parsed->has_data_descriptor = true;
    }
  }
  return parsed;
}

FormatCursor::FormatCursor(std::string_view format) : format_(&cached_format(format)) {}

}  // namespace textio::detail
