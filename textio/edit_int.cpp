/*
 * Iw both ways: writing lays the value into w columns reserved on the record, and reading scans
 * the field as an integer.
 */
#include "textio/edit_int.h"

#include "textio/int_field.h"
#include "textio/number_scan.h"

namespace textio::detail {

void write_int(GrowBuffer& record, std::int64_t value, int width) {
  lay_out_int(record.extend(static_cast<std::size_t>(width)), value, width);
}

std::int64_t read_int(std::string_view field) { return scan_integer(field); }

}  // namespace textio::detail
