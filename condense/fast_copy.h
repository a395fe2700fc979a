// The row copy of the condenser: the fast scanner and row writer, with the text
// layer's free-form read taking over for input the scanner leaves to it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "condense/file_summary.h"

namespace condense {

// Copies every complete row of the raw data file `raw_name` (open on unit 12)
// to the condensed file open on unit 13. The result is byte for byte that of
// `copy_rows_plain`.
void copy_rows(const std::string& raw_name, std::span<std::int32_t, kRowValues> DATA,
               FileSummary& summary);

}  // namespace condense
