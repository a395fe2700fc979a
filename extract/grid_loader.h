// The grid loader's plain reader, statement by statement through the text
// layer. `grid_loader` (stages.h) tries the fast path first and falls back to
// this one; tests hold the two against each other.
#pragma once

#include "extract/state.h"

namespace terravex {

void grid_loader_plain(State& s);

}  // namespace terravex
