// A free-form write: one leading blank; numbers after two blanks (one blank
// and the minus sign when negative) in their minimal width; character values
// unchanged, after a blank unless they open the record or follow another
// character value. Records are never split.
#include <charconv>
#include <cmath>
#include <cstdint>

#include "textio/decimal_digits.h"
#include "textio/free_format.h"
#include "textio/list_cursor.h"
#include "textio/statement.h"

namespace textio::detail {

namespace {

void append_digits(GrowBuffer& record, const Digits& digits, int first, int last) {
  for (int i = first; i < last; ++i) record.append(i < digits.count ? digits.digit[i] : '0');
}

void write_exponent_form(GrowBuffer& record, const Digits& exact) {
  Digits d = round_to_significant(exact, 7);
  append_digits(record, d, 0, 1);
  record.append('.');
  append_digits(record, d, 1, 7);
  record.append('E');
  int exponent = d.exponent;
  record.append(exponent < 0 ? '-' : '+');
  if (exponent < 0) exponent = -exponent;
  if (exponent >= 100) record.append(static_cast<char>('0' + exponent / 100));
  record.append(static_cast<char>('0' + exponent / 10 % 10));
  record.append(static_cast<char>('0' + exponent % 10));
}

}  // namespace

void write_free_real_text(GrowBuffer& record, float x) {
  if (std::isnan(x)) return record.append("NaN");
  if (std::isinf(x)) return record.append("INF");
  Digits exact = significant_digits(x);
  if (exact.count == 0) return record.append("0.000000");
  // The form is chosen by |x| rounded to seven decimals.
  Digits y = round_at_place(exact, -7);
  if (y.count == 0 || y.exponent < -1 || y.exponent >= 6) return write_exponent_form(record, exact);
  Digits six = round_to_significant(exact, 6);
  if (six.exponent >= 6) {
    // Reaches 1000000 only through rounding (999999.5 and up): exponent form.
    return write_exponent_form(record, exact);
  }
  if (six.exponent < 0) {
    record.append("0.");
    append_digits(record, six, 0, 6);
    return;
  }
  int integer_digits = six.exponent + 1;
  append_digits(record, six, 0, integer_digits);
  record.append('.');
  append_digits(record, six, integer_digits, 6);
}

void free_write(RecordSink& sink, std::span<const OutItem> items) {
  GrowBuffer& record = sink.record();
  record.append(' ');
  bool first = true;
  bool after_chars = false;
  auto number_prefix = [&record](bool negative) {
    record.append(' ');
    record.append(negative ? '-' : ' ');
  };
  auto write_int_value = [&](std::int64_t value) {
    number_prefix(value < 0);
    char text[24];
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    auto result = std::to_chars(text, text + sizeof text, magnitude);
    record.append(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
  };
  auto write_real_value = [&](float value) {
    // Minus zero is zero; a NaN keeps its sign bit.
    number_prefix(std::signbit(value) && value != 0.0f);
    write_free_real_text(record, value);
  };
  for (ListCursor<OutItem> list(items); !list.done(); list.advance(1)) {
    const OutItem& item = list.current();
    std::size_t at = list.element();
    bool chars = false;
    if (auto* text = std::get_if<std::string_view>(&item)) {
      if (!first && !after_chars) record.append(' ');
      record.append(*text);
      chars = true;
    } else if (auto* value = std::get_if<std::int64_t>(&item)) {
      write_int_value(*value);
    } else if (auto* real = std::get_if<float>(&item)) {
      write_real_value(*real);
    } else if (auto* shorts = std::get_if<std::span<const std::int16_t>>(&item)) {
      write_int_value((*shorts)[at]);
    } else if (auto* ints = std::get_if<std::span<const std::int32_t>>(&item)) {
      write_int_value((*ints)[at]);
    } else if (auto* reals = std::get_if<std::span<const float>>(&item)) {
      write_real_value((*reals)[at]);
    }
    first = false;
    after_chars = chars;
  }
  sink.end_record(true);
}

}  // namespace textio::detail
