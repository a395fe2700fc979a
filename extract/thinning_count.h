// How many cells a thinning factor keeps, counted the way the dialogue counts
// them: the rows loop with a single-precision counter, the columns loop with an
// integer one, and the pass count of each fixed before its first pass.
#pragma once

#include <cstdint>

namespace terravex {

// Passes of a counting loop from `first` to `last` in steps of `step` (not 0):
// none when the last value lies on the far side of the step, else
// (last - first + step) / step, truncated toward zero.
std::int64_t integer_passes(std::int64_t first, std::int64_t last, std::int64_t step);
std::int64_t real_passes(float first, float last, float step);

// Cells kept of `rows` x `columns` with factor `step` (at least 1).
std::int32_t thinned_cells(std::int32_t rows, std::int32_t columns, std::int32_t step);

// REAL(kept) / REAL(cells) * 100, rounded to single precision; NaN (with its
// sign bit set, as 0/0 gives it) for a region of no cells.
float kept_percentage(std::int32_t kept, std::int32_t cells);

}  // namespace terravex
