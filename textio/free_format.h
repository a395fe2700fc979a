// Pieces of free-form output shared with the tests.
#pragma once

#include "textio/grow_buffer.h"
#include "textio/internal_only.h"

namespace textio::detail {

// The text of a free-form real without its leading blanks and sign: fixed
// form with six significant digits when |x| rounded to seven decimals lies
// from 0.1 to below 1000000, else exponent form with seven (5.000000E-02).
void write_free_real_text(GrowBuffer& record, float x);

}  // namespace textio::detail
