// A formatted read: every read takes the next record first; fields past the
// end of a record read as blanks; only the wanted fields are converted.
#include <algorithm>
#include <cstdint>

#include "textio/edit_chars.h"
#include "textio/edit_int.h"
#include "textio/edit_real.h"
#include "textio/format_cursor.h"
#include "textio/io_error.h"
#include "textio/list_cursor.h"
#include "textio/number_scan.h"
#include "textio/statement.h"

namespace textio::detail {

namespace {

class FieldReader {
 public:
  explicit FieldReader(std::string_view record) : record_(record) {}

  void restart(std::string_view record) {
    record_ = record;
    at_ = 0;
  }
  void skip(std::size_t count) { at_ += count; }
  // True when the next field begins past the end of the record: every field
  // from there on is blank.
  bool past_end() const { return at_ >= record_.size(); }

  // The next field of a number: w characters (fewer past the end of the
  // record, which read as blanks), cut short by a comma, after which the
  // next field begins.
  std::string_view numeric(std::size_t width) {
    std::string_view field = take(width);
    std::size_t comma = field.find(',');
    if (comma == std::string_view::npos) {
      at_ += width;
      return field;
    }
    at_ += comma + 1;
    return field.substr(0, comma);
  }

  // A field of characters; positions past the end are blanks.
  void chars(std::size_t width, std::span<char> variable) {
    std::size_t length = variable.size();
    // A variable shorter than the field takes the field's last characters.
    std::size_t skip = width > length ? width - length : 0;
    read_chars(take_at(at_ + skip, width - skip), variable);
    at_ += width;
  }

 private:
  std::string_view take(std::size_t width) { return take_at(at_, width); }
  std::string_view take_at(std::size_t at, std::size_t width) const {
    if (at >= record_.size()) return {};
    std::size_t available = record_.size() - at;
    return record_.substr(at, width < available ? width : available);
  }

  std::string_view record_;
  std::size_t at_ = 0;
};

template <typename Int>
std::size_t read_ints(FieldReader& fields, std::span<Int> values, std::size_t from,
                      std::size_t count, int width) {
  std::size_t n = values.size() - from < count ? values.size() - from : count;
  if (fields.past_end()) {
    // A short record leaves the rest of a long run blank, and a blank field
    // reads as 0: rows narrower than their format cost no field scans.
    std::fill_n(values.begin() + static_cast<std::ptrdiff_t>(from), n, Int{0});
    fields.skip(n * static_cast<std::size_t>(width));
    return n;
  }
  for (std::size_t i = 0; i < n; ++i) {
    // Subtle: converted before it is stored, so a bad field leaves the
    // variable as it was.
    values[from + i] =
        narrow_integer<Int>(read_int(fields.numeric(static_cast<std::size_t>(width))));
  }
  return n;
}

std::size_t read_elements(FieldReader& fields, const FormatItem& edit, ListCursor<InItem>& list,
                          std::size_t count) {
  const InItem& item = list.current();
  std::size_t from = list.element();
  std::size_t width = static_cast<std::size_t>(edit.width);
  switch (edit.kind) {
    case FormatKind::integer:
      if (auto* value = std::get_if<std::int16_t*>(&item)) {
        **value = narrow_integer<std::int16_t>(read_int(fields.numeric(width)));
        return 1;
      }
      if (auto* value = std::get_if<std::int32_t*>(&item)) {
        **value = narrow_integer<std::int32_t>(read_int(fields.numeric(width)));
        return 1;
      }
      if (auto* values = std::get_if<std::span<std::int16_t>>(&item)) {
        return read_ints(fields, *values, from, count, edit.width);
      }
      if (auto* values = std::get_if<std::span<std::int32_t>>(&item)) {
        return read_ints(fields, *values, from, count, edit.width);
      }
      break;
    case FormatKind::fixed:
      if (auto* value = std::get_if<float*>(&item)) {
        **value = read_fixed(fields.numeric(width), edit.decimals);
        return 1;
      }
      if (auto* values = std::get_if<std::span<float>>(&item)) {
        std::size_t n = values->size() - from < count ? values->size() - from : count;
        for (std::size_t i = 0; i < n; ++i) {
          (*values)[from + i] = read_fixed(fields.numeric(width), edit.decimals);
        }
        return n;
      }
      break;
    case FormatKind::chars:
      if (auto* value = std::get_if<std::span<char>>(&item)) {
        fields.chars(edit.width < 0 ? value->size() : width, *value);
        return 1;
      }
      break;
    default:
      break;
  }
  fail(Reason::item_type_mismatch);
}

}  // namespace

void formatted_read(RecordSource& source, std::string_view format, std::span<const InItem> items) {
  FormatCursor cursor(format);
  ListCursor<InItem> list(items);
  if (!list.done() && !cursor.has_data_descriptor()) fail(Reason::no_data_descriptor);
  FieldReader fields(source.next());
  for (;;) {
    const FormatItem& edit = cursor.next();
    switch (edit.kind) {
      case FormatKind::literal:
        // On input a literal passes over as many characters as it holds.
        for_each_literal_piece(edit,
                               [&fields](std::string_view piece) { fields.skip(piece.size()); });
        continue;
      case FormatKind::skip:
        fields.skip(static_cast<std::size_t>(edit.count));
        continue;
      case FormatKind::slash:
        for (int i = 0; i < edit.count; ++i) fields.restart(source.next());
        continue;
      case FormatKind::dollar:
        continue;
      case FormatKind::end:
        if (list.done()) return;
        fields.restart(source.next());
        cursor.restart();
        continue;
      default: {
        std::size_t count = static_cast<std::size_t>(edit.count);
        while (count > 0 && !list.done()) {
          std::size_t took = read_elements(fields, edit, list, count);
          list.advance(took);
          count -= took;
        }
        if (count == 0) continue;
        return;
      }
    }
  }
}

}  // namespace textio::detail
