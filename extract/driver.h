// The top level of Terravex: banner, data-set menu, one search after another
// and the end of the run.
#pragma once

#include "extract/state.h"

namespace terravex {

// Runs searches until the user declines another one; every way out is a stop
// or the I/O error report, so it never returns.
[[noreturn]] void run_driver(State& s);

}  // namespace terravex
