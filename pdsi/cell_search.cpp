/*
 * The cell test and the lines of an accepted cell, shared by both scans: accepts filters a header
 * and rewrites its longitude, write_cell_lines routes three statements through the caller's
 * WriteStatement, and narrow_year_record checks a wide year record into 16 bits.
 */
#include "pdsi/cell_search.h"

#include <cstdint>

#include "pdsi/lattice.h"
#include "pdsi/longitude_test.h"

namespace terravex::pdsi {

bool accepts(const CellSearch& search, CellHeader& cell) {
  if (!(search.MNLAT <= cell.TLAT && cell.TLAT <= search.MXLAT)) return false;
  if (!passes_longitude_test(search.variant, cell.TLON, search.MNLON, search.MXLON)) return false;
  // Only a cell inside both ranges has TLON rewritten, and the lattice test then sees the written
  // longitude.
  cell.TLON = written_longitude(search.VARTYPE, cell.TLON);
  return !search.REDUX ||
         on_lattice(cell.TLON, cell.TLAT, search.lattice_lons, search.lattice_lats);
}

void write_cell_lines(const CellSearch& search, std::int32_t NUMGRID, const CellHeader& cell,
                      const WriteStatement& write) {
  const std::int64_t x = cell.TGRID1;
  const std::int64_t y = cell.TGRID2;
  write(textio::kConsole, search.echo_format, {std::int64_t{NUMGRID}, cell.TLON, cell.TLAT, x, y});
  write(search.OU1, "(1x,2f8.2,1x,2i6,1x,a,1x,a)",
        {cell.TLON, cell.TLAT, x, y, search.tag, search.label});
  write(search.OU2, "(1x,2f8.2,1x,2i6,2x,a)", {cell.TLON, cell.TLAT, x, y, search.tag});
}

bool narrow_year_record(std::span<const std::int32_t> wide, std::span<std::int16_t> record) {
  // Runs over record's length, so wide must be at least that long; on a refused value, earlier
  // months are already stored.
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (wide[i] < INT16_MIN || wide[i] > INT16_MAX) return false;
    record[i] = static_cast<std::int16_t>(wide[i]);
  }
  return true;
}

}  // namespace terravex::pdsi
