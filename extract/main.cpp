// Terravex: extracts monthly time series of a region and span of years from
// gridded land data and scPDSI files, at the console.
#include <cfenv>

#include "extract/driver.h"

int main() {
  // Round to nearest and never trap: a division by zero or an invalid
  // operation must yield an infinity or a NaN and let the run go on. On x86-64
  // arithmetic is SSE, so no extended-precision mode needs to be switched off.
  std::fesetround(FE_TONEAREST);
#if defined(__GLIBC__)
  fedisableexcept(FE_ALL_EXCEPT);
#endif
  static terravex::State state;
  terravex::run_driver(state);
}
