// What one scPDSI search looks for and where it writes, as getpdsi sets it up,
// and the pieces that the plain scan and the fast scan share: the cell test,
// the record formats and the lines of an accepted cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

#include "textio/textio.h"

namespace terravex::pdsi {

inline constexpr std::string_view kHeaderFormat = "(10x,2i4,9x,2f8.2)";
inline constexpr std::string_view kYearRecordFormat = "(12i6)";
inline constexpr std::string_view kSeriesYearFormat = "(1x,i4,12i6)";

struct CellSearch {
  int IU = 0, OU1 = 0, OU2 = 0;  // the data file, the series and the cell list
  std::int32_t MXLINE = 0;       // year records of every cell block
  std::int32_t MSKIP = 0;        // passed over before the first wanted year
  std::int32_t MSKIP2 = 0;       // passed over after the last
  std::int32_t YRMIN = 0, YRMAX = 0;
  std::int32_t VARTYPE = 0;
  int variant = 1;  // the longitude test (longitude_test.h)
  float MNLAT = 0, MXLAT = 0, MNLON = 0, MXLON = 0;
  bool REDUX = false;  // only cells on the lattice
  std::span<const float> lattice_lons{}, lattice_lats{};
  std::string_view echo_format{};
  std::string_view tag{};            // DATTYPE, 12 characters
  std::string_view label{};          // the first 35 characters of RFMT
  std::span<std::int16_t> record{};  // IDATA2(1..MONTH): one year record
};

// The fields of a cell header record.
struct CellHeader {
  std::int32_t TGRID1 = 0, TGRID2 = 0;
  float TLON = 0, TLAT = 0;
};

// Whether the search takes the cell: its latitude, its longitude by the
// search's test, and the lattice. A cell that passes the longitude test has
// its longitude converted as it is written. Safe from any thread.
bool accepts(const CellSearch& search, CellHeader& cell);

// One write statement on `unit`, wherever the caller sends it.
using WriteStatement =
    std::function<void(int unit, std::string_view format, std::initializer_list<textio::OutItem>)>;

// The lines of an accepted cell before its year records, in their order: the
// echo on the console, the series header line on OU1, the cell-list line on
// OU2. Safe from any thread when `write` is.
void write_cell_lines(const CellSearch& search, std::int32_t NUMGRID, const CellHeader& cell,
                      const WriteStatement& write);

// Moves a year record read wide into the 16-bit record; false when a value
// does not fit, which is refused rather than written wrapped.
bool narrow_year_record(std::span<const std::int32_t> wide, std::span<std::int16_t> record);

// The scan of the data file on unit IU, from its next record to its end: every
// accepted cell is written and counted in NUMGRID. It stops the program on a
// record it cannot read. The plain scan takes the records by statements; the
// fast one converts batches of cell blocks on every core and hands over to
// the plain scan, at the same record, at anything unusual. Both write the
// same bytes. `batch_bytes` is for tests (see block_batch.h).
void scan_cells_plain(const CellSearch& search, std::int32_t& NUMGRID);
void scan_cells(const CellSearch& search, std::int32_t& NUMGRID, std::size_t batch_bytes = 0);

}  // namespace terravex::pdsi
