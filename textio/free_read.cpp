// A free-form read as a token stream: values, nulls and the slash that ends
// the list, across as many records as needed. r*v is counted, never expanded.
#include <cstdint>
#include <cstring>
#include <string>

#include "textio/io_error.h"
#include "textio/list_cursor.h"
#include "textio/number_scan.h"
#include "textio/statement.h"

namespace textio::detail {

namespace {

enum class TokenKind { value, null, slash };

struct Token {
  TokenKind kind = TokenKind::null;
  std::string_view text;
  bool quoted = false;
};

// Repeat counts beyond this are refused rather than counted down for ever.
constexpr std::int64_t kMaxRepeat = 2147483647;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }

class TokenStream {
 public:
  explicit TokenStream(RecordSource& source) : source_(source), record_(source.next()) {}

  Token next() {
    if (repeats_left_ > 0) {
      --repeats_left_;
      return repeated_;
    }
    // Blank records are skipped: an empty answer answers nothing.
    for (;;) {
      while (at_ < record_.size() && is_blank(record_[at_])) ++at_;
      if (at_ < record_.size()) break;
      record_ = source_.next();
      at_ = 0;
    }
    char c = record_[at_];
    if (c == ',') {
      ++at_;
      return Token{TokenKind::null, {}, false};
    }
    if (c == '/') return Token{TokenKind::slash, {}, false};

    // r*v or r*: digits directly followed by an asterisk.
    std::size_t digits_end = at_;
    while (digits_end < record_.size() && record_[digits_end] >= '0' &&
           record_[digits_end] <= '9') {
      ++digits_end;
    }
    if (digits_end > at_ && digits_end < record_.size() && record_[digits_end] == '*') {
      std::int64_t repeat = 0;
      for (std::size_t i = at_; i < digits_end; ++i) {
        repeat = repeat * 10 + (record_[i] - '0');
        if (repeat > kMaxRepeat) fail(Reason::illegal_repeat_count);
      }
      if (repeat == 0) fail(Reason::illegal_repeat_count);
      at_ = digits_end + 1;
      Token token;
      if (at_ >= record_.size() || ends_value(record_[at_])) {
        token = Token{TokenKind::null, {}, false};
        end_value();
      } else {
        token = value();
      }
      repeated_ = token;
      repeats_left_ = repeat - 1;
      return token;
    }
    return value();
  }

 private:
  Token value() {
    char c = record_[at_];
    Token token{TokenKind::value, {}, false};
    if (c == '\'' || c == '"') {
      token.quoted = true;
      token.text = quoted(c);
    } else {
      std::size_t begin = at_;
      while (at_ < record_.size() && !ends_value(record_[at_])) ++at_;
      token.text = record_.substr(begin, at_ - begin);
    }
    end_value();
    return token;
  }

  // A quoted value up to its closing quote (or the end of the record);
  // subtle: a doubled quote inside stands for one.
  std::string_view quoted(char quote) {
    ++at_;
    text_.clear();
    while (at_ < record_.size()) {
      char c = record_[at_++];
      if (c == quote) {
        if (at_ < record_.size() && record_[at_] == quote) {
          text_ += quote;
          ++at_;
          continue;
        }
        break;
      }
      text_ += c;
    }
    return text_;
  }

  // After a value: its blanks and at most one comma belong to it.
  void end_value() {
    while (at_ < record_.size() && is_blank(record_[at_])) ++at_;
    if (at_ < record_.size() && record_[at_] == ',') ++at_;
  }

  RecordSource& source_;
  std::string_view record_;
  std::size_t at_ = 0;
  std::int64_t repeats_left_ = 0;
  Token repeated_;
  std::string text_;
};

std::int64_t integer_value(const Token& token) {
  if (token.quoted) fail(Reason::illegal_character);
  // Unlike a fixed field, where a sign alone is 0, a value needs its digits.
  if (token.text == "-" || token.text == "+") fail(Reason::illegal_character);
  return scan_integer(token.text);
}

float real_value(const Token& token) {
  if (token.quoted) fail(Reason::illegal_character);
  return scan_real(token.text, 0);
}

bool logical_value(const Token& token) {
  std::string_view text = token.text;
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at < text.size() && text[at] == '.') ++at;
  return at < text.size() && (text[at] == 'T' || text[at] == 't');
}

void chars_value(const Token& token, std::span<char> variable) {
  // Unlike the A edit, a free-form value is cut on the right.
  std::size_t n = token.text.size() < variable.size() ? token.text.size() : variable.size();
  if (n > 0) std::memcpy(variable.data(), token.text.data(), n);
  if (variable.size() > n) std::memset(variable.data() + n, ' ', variable.size() - n);
}

void store(const Token& token, const InItem& item, std::size_t element) {
  std::visit(
      [&](const auto& variable) {
        using T = std::decay_t<decltype(variable)>;
        if constexpr (std::is_same_v<T, std::int16_t*>) {
          *variable = narrow_integer<std::int16_t>(integer_value(token));
        } else if constexpr (std::is_same_v<T, std::int32_t*>) {
          *variable = narrow_integer<std::int32_t>(integer_value(token));
        } else if constexpr (std::is_same_v<T, float*>) {
          *variable = real_value(token);
        } else if constexpr (std::is_same_v<T, bool*>) {
          *variable = logical_value(token);
        } else if constexpr (std::is_same_v<T, std::span<char>>) {
          chars_value(token, variable);
        } else if constexpr (std::is_same_v<T, std::span<std::int16_t>>) {
          variable[element] = narrow_integer<std::int16_t>(integer_value(token));
        } else if constexpr (std::is_same_v<T, std::span<std::int32_t>>) {
          variable[element] = narrow_integer<std::int32_t>(integer_value(token));
        } else {
          variable[element] = real_value(token);
        }
      },
      item);
}

}  // namespace

void free_read(RecordSource& source, std::span<const InItem> items) {
  TokenStream tokens(source);  // every read takes the next record
  for (ListCursor<InItem> list(items); !list.done(); list.advance(1)) {
    Token token = tokens.next();
    if (token.kind == TokenKind::slash) return;  // the rest keep their values
    if (token.kind == TokenKind::value) store(token, list.current(), list.element());
  }
}

}  // namespace textio::detail
