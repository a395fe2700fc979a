// Iw, both directions.
#pragma once

#include <cstdint>
#include <string_view>

#include "textio/grow_buffer.h"
#include "textio/internal_only.h"

namespace textio::detail {

// Right-aligned in w columns, a minus sign before the first digit, no plus
// sign; w asterisks when the value needs more than w columns.
void write_int(GrowBuffer& record, std::int64_t value, int width);

// A field of blanks is 0; blanks anywhere are ignored.
std::int64_t read_int(std::string_view field);

}  // namespace textio::detail
