// A and Aw, both directions.
#pragma once

#include <span>
#include <string_view>

#include "textio/grow_buffer.h"
#include "textio/internal_only.h"

namespace textio::detail {

// `width` < 0 stands for A without a width: the value at its full length.
// Aw shorter than the value writes its first w characters; longer, blanks first.
void write_chars(GrowBuffer& record, std::string_view value, int width);

// A variable shorter than the field receives the field's last characters;
// otherwise the field, blank-filled on the right.
void read_chars(std::string_view field, std::span<char> variable);

}  // namespace textio::detail
