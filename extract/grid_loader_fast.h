// The grid loader's fast path: several threads find the record ends of the
// condensed file and convert the region's fields, reading the file by byte
// position. It takes only plain input and leaves everything else to the plain
// reader, which then loads the region from the start and meets, and reports,
// whatever the fast path declined.
#pragma once

#include <cstdint>

#include "extract/grid_store.h"
#include "extract/region_window.h"
#include "textio/record_source.h"

namespace terravex {

// What the loader takes from the region window.
struct LoadWindow {
  std::int32_t skip_records = 0;  // MSKIP: records before the first wanted year
  std::int32_t years = 0;         // YRNUM
  std::int32_t first_row = 0;     // LTSKP1
  std::int32_t last_row = 0;      // LTSKP2
  RowLayout fields;               // the fields the row read format RFMT2 reads
};

// Loads the window from `records` into `idata`, which is laid out for the
// window already. True when every record the load takes is in the file and
// ends with a line end, and every wanted field holds only blanks, a sign and
// digits and fits 16 bits, with no TAB and no CR (but one just before the line
// end) in front of or among the wanted fields: `idata` then holds exactly what
// the plain reader stores. False otherwise, or when the file cannot be read
// this way; `idata` may then be partly filled.
// `chunk_bytes` is the piece one thread reads at once; tests make it small so
// that records cross many pieces.
bool load_window_fast(const textio::RecordSource& records, const LoadWindow& window,
                      GridStore& idata, std::int64_t chunk_bytes = std::int64_t{1} << 20);

}  // namespace terravex
