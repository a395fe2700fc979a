// The row copy of the condenser: the fast scanner and row writer, with the text
// layer's free-form read taking over for input the scanner leaves to it.
#pragma once

#include <cstdint>
#include <span>

#include "condense/file_summary.h"

namespace condense {

// Copies every complete row of the raw data file open on unit 12 to the
// condensed file open on unit 13. The result is byte for byte that of
// `copy_rows_plain`, which takes a raw file that cannot be read by position.
void copy_rows(std::span<std::int32_t, kRowValues> DATA, FileSummary& summary);

}  // namespace condense
