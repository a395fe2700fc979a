// Names of new files that exist only while a file is being replaced. They are
// registered while they exist, so that SIGINT, SIGTERM and SIGHUP remove them
// before the process ends, and so does the end of the program.
//
// The signal handlers are installed with the first name (and only where the
// signal is not ignored). A forked child never removes its parent's names.
#pragma once

#include <string>

#include "textio/internal_only.h"

namespace textio::detail {

// Registers `path`; returns the slot to give back to `forget_temporary`, or -1
// when every slot is taken (the name then goes unguarded).
int remember_temporary(const std::string& path);
void forget_temporary(int slot);
// Removes every name still registered (async-signal-safe).
void remove_temporaries();

}  // namespace textio::detail
