// A formatted write: the format cursor is pulled item by item; a run of array
// elements moves through one data descriptor in one loop.
#include <cstdint>

#include "textio/edit_chars.h"
#include "textio/edit_int.h"
#include "textio/edit_real.h"
#include "textio/format_cursor.h"
#include "textio/io_error.h"
#include "textio/list_cursor.h"
#include "textio/statement.h"

namespace textio::detail {

namespace {

template <typename Int>
std::size_t write_ints(GrowBuffer& record, std::span<const Int> values, std::size_t from,
                       std::size_t count, int width) {
  std::size_t n = values.size() - from < count ? values.size() - from : count;
  for (std::size_t i = 0; i < n; ++i) write_int(record, values[from + i], width);
  return n;
}

// Writes up to `count` elements of the current list item through one data
// descriptor; returns how many it wrote.
std::size_t write_elements(GrowBuffer& record, const FormatItem& edit, ListCursor<OutItem>& list,
                           std::size_t count) {
  const OutItem& item = list.current();
  std::size_t from = list.element();
  switch (edit.kind) {
    case FormatKind::integer:
      if (auto* value = std::get_if<std::int64_t>(&item)) {
        write_int(record, *value, edit.width);
        return 1;
      }
      if (auto* values = std::get_if<std::span<const std::int16_t>>(&item)) {
        return write_ints(record, *values, from, count, edit.width);
      }
      if (auto* values = std::get_if<std::span<const std::int32_t>>(&item)) {
        return write_ints(record, *values, from, count, edit.width);
      }
      break;
    case FormatKind::fixed:
      if (auto* value = std::get_if<float>(&item)) {
        write_fixed(record, *value, edit.width, edit.decimals);
        return 1;
      }
      if (auto* values = std::get_if<std::span<const float>>(&item)) {
        std::size_t n = values->size() - from < count ? values->size() - from : count;
        for (std::size_t i = 0; i < n; ++i) {
          write_fixed(record, (*values)[from + i], edit.width, edit.decimals);
        }
        return n;
      }
      break;
    case FormatKind::chars:
      if (auto* value = std::get_if<std::string_view>(&item)) {
        write_chars(record, *value, edit.width);
        return 1;
      }
      break;
    default:
      break;
  }
  fail(Reason::item_type_mismatch);
}

}  // namespace

void formatted_write(RecordSink& sink, std::string_view format, std::span<const OutItem> items) {
  FormatCursor cursor(format);
  ListCursor<OutItem> list(items);
  if (!list.done() && !cursor.has_data_descriptor()) fail(Reason::no_data_descriptor);
  bool line_end = true;
  for (;;) {
    const FormatItem& edit = cursor.next();
    GrowBuffer& record = sink.record();
    switch (edit.kind) {
      case FormatKind::literal:
        for_each_literal_piece(edit, [&record](std::string_view piece) { record.append(piece); });
        continue;
      case FormatKind::skip:
        record.append(static_cast<std::size_t>(edit.count), ' ');
        continue;
      case FormatKind::slash:
        for (int i = 0; i < edit.count; ++i) sink.end_record(true);
        continue;
      case FormatKind::dollar:
        line_end = false;
        continue;
      case FormatKind::end:
        if (list.done()) break;
        // Values remain: a new record, and the format again from its start.
        sink.end_record(true);
        cursor.restart();
        continue;
      default: {
        // A write stops at the first data descriptor with no value left.
        std::size_t count = static_cast<std::size_t>(edit.count);
        while (count > 0 && !list.done()) {
          std::size_t wrote = write_elements(record, edit, list, count);
          list.advance(wrote);
          count -= wrote;
        }
        if (count == 0) continue;
        break;
      }
    }
    break;
  }
  sink.end_record(line_end);
}

}  // namespace textio::detail
