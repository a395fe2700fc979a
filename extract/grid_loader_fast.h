// The grid loader's fast path: several threads find the record ends of the
// condensed file and convert the region's fields, reading the file by byte
// position. It takes only plain input and leaves everything else to the plain
// reader, which then loads the region from the start and meets, and reports,
// whatever the fast path declined.
#pragma once

#include <cstdint>

#include "extract/grid_store.h"

namespace terravex {

// What the loader takes from the region window.
struct LoadWindow {
  std::int32_t skip_records = 0;  // MSKIP: records before the first wanted year
  std::int32_t years = 0;         // YRNUM
  std::int32_t first_row = 0;     // LTSKP1
  std::int32_t last_row = 0;      // LTSKP2
  bool wrapped = false;           // SPLIT
  std::int32_t first_col = 0;     // LNSKP1
  std::int32_t last_col = 0;      // LNSKP2
  std::int32_t first_col2 = 0;    // LNSKP3, wrapped region only
  std::int32_t last_col2 = 0;     // LNSKP4, wrapped region only
};

// Loads the window from the file `fd`, whose next record begins at byte
// `start`, into `idata`, which is laid out for the window already. True when
// every record the load takes is in the file and ends with a line end, and
// every wanted field holds only blanks, a sign and digits and fits 16 bits,
// with no TAB and no CR (but one just before the line end) in front of or
// among the wanted fields: `idata` then holds exactly what the plain reader
// stores. False otherwise, or when the file cannot be read this way; `idata`
// may then be partly filled.
// `chunk_bytes` is the piece one thread reads at once; tests make it small so
// that records cross many pieces.
bool load_window_fast(int fd, std::int64_t start, const LoadWindow& window, GridStore& idata,
                      std::int64_t chunk_bytes = std::int64_t{1} << 20);

}  // namespace terravex
