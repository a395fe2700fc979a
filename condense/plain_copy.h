// The row copy built on the text layer alone: one free-form read of 720 values
// from the raw data file and one "(720i5)" write per row. It is the reference
// that the fast copy must match byte for byte.
#pragma once

#include <cstdint>
#include <span>

#include "condense/file_summary.h"
#include "condense/units.h"

namespace condense {

// Copies every complete row from unit 12 to unit 13, both open. `DATA` keeps
// its values between rows and files: a null value leaves the earlier one.
void copy_rows_plain(std::span<std::int32_t, kRowValues> DATA, FileSummary& summary);

}  // namespace condense
