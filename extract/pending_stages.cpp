// Stand-ins for stages that are still being built elsewhere, so that the
// program links and runs meanwhile. Each is weak: a real definition replaces
// it. They do only what the rest of a search relies on: the units the real
// stage would close are closed.
#include "extract/stages.h"
#include "textio/textio.h"

namespace terravex {

__attribute__((weak)) void region_window(State&) {}

__attribute__((weak)) void grid_loader(State&) { textio::close(13); }

__attribute__((weak)) void thinning_dialogue(State&) {}

__attribute__((weak)) void ftest_offer(State&) {}

__attribute__((weak)) void cell_output(State&) {
  textio::close(14);
  textio::close(15);
  textio::close(16);
}

}  // namespace terravex
