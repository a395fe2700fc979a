// What the layer does to a line as it takes it in as a record: a CR is
// dropped wherever it stands and a TAB becomes blanks up to the next column
// that is a multiple of 8. Code that takes records by their bytes (the fast
// paths) uses these to know when the bytes are the record.
#pragma once

#include <optional>
#include <string_view>

namespace textio {

// True when taking `line` in changes it: it holds a CR or a TAB.
bool changed_when_taken(std::string_view line);

// The record whose bytes are `bytes` (a whole line, less its LF, when
// `whole`; else only its start), when taking it in changes nothing that a
// column count would see: the bytes as they stand, less the CR of a CR LF line
// end. Nothing when it holds a TAB or any other CR: the layer would move the
// columns after it, and a fast path leaves such a record to the unit.
std::optional<std::string_view> unchanged_record(std::string_view bytes, bool whole);

}  // namespace textio
