#include "pdsi/getpdsi.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "pdsi/cell_search.h"
#include "pdsi/indexed_records.h"
#include "pdsi/lattice.h"
#include "pdsi/longitude_test.h"
#include "textio/textio.h"

namespace terravex {

namespace {

using pdsi::CellHeader;
using pdsi::CellSearch;
using pdsi::kHeaderFormat;
using pdsi::kYearRecordFormat;
using textio::kConsole;
using textio::ReadStatus;

// Stops the program after a record that cannot be read; what was written
// before stays in the output files.
[[noreturn]] void read_error_stop(std::string_view message_format, int IU, int OU1, int OU2) {
  textio::write(kConsole, message_format);
  textio::pause(" Hit Return to quit");
  textio::close(IU);
  textio::close(OU1);
  textio::close(OU2);
  textio::stop(textio::kIncompleteStop);
}

// Passes over `count` records; false when the file ends first.
bool pass_over(pdsi::IndexedRecords& records, int count) {
  for (int i = 0; i < count; ++i) {
    // Only the line end is looked for: nothing of the record is converted.
    if (records.skip() == ReadStatus::end) return false;
  }
  return true;
}

// A year record is taken in wide, so that a value that does not fit the
// 16-bit record is caught instead of written wrapped.
ReadStatus read_year_record(pdsi::IndexedRecords& records, std::span<std::int16_t> record) {
  std::array<std::int32_t, 12> wide{};
  const auto values = std::span(wide).first(record.size());
  const ReadStatus status = records.read(kYearRecordFormat, {values});
  if (status != ReadStatus::done) return status;
  return pdsi::narrow_year_record(values, record) ? ReadStatus::done : ReadStatus::error;
}

void ask_spacing(bool& REDUX, float& GRDINC) {
  textio::write(kConsole, "(/1x,'You may choose to reduce the number of cells selected')");
  textio::write(kConsole, "(1x,'by defining a new coordinate resolution (default = 0.5 degree)')");
  textio::write(kConsole, "(/1x,'Change grid-cell resolution? [t]rue or [f]alse ==> ',$)");
  textio::read_free(kConsole, {&REDUX});
  if (!REDUX) return;
  textio::write(kConsole, "(/1x,'Enter your new grid spacing.')");
  textio::write(kConsole, "(1x,'NOTE: Value must be a REAL number greater than 0.0')");
  textio::write(kConsole, "(1x,'and a multiple of 0.5 (there is no error check so BEWARE).')");
  textio::write(kConsole, "(/1x,'Enter new coordinate spacing ==> ',$)");
  textio::read_free(kConsole, {&GRDINC});
}

}  // namespace

void getpdsi(std::int32_t& MXY, std::int32_t& MONTH, std::int32_t& MAXLAT, std::int32_t& MAXLON,
             std::array<std::int16_t, 12>& IDATA2, std::int32_t& IU, std::int32_t& OU1,
             std::int32_t& OU2, std::int32_t& MXYR, std::int32_t& MNYR, std::int32_t& YRMIN,
             std::int32_t& YRMAX, std::int32_t& VARTYPE, std::int32_t& YRNUM, std::int32_t& NUMGRID,
             float& MXLON, float& MNLON, float& MXLAT, float& MNLAT, std::string& RFMT,
             std::string& TITLE, std::string& DATTYPE, std::array<float, 720>& INDXLON,
             std::array<float, 360>& INDXLAT, std::int32_t& MSKIP, std::int32_t& MNUM,
             bool& SPLIT) {
  (void)MXY;
  (void)TITLE;
  (void)MNUM;

  // Every cell block holds the same run of year records.
  const std::int32_t MXLINE = MXYR - MNYR + 1;
  MSKIP = YRMIN - MNYR;
  YRNUM = YRMAX - YRMIN + 1;
  const std::int32_t MSKIP2 = MXYR - YRMAX;
  SPLIT = MNLON > MXLON;
  bool REDUX = false;
  // The spacing is the routine's own value, kept from one search to the next:
  // an answer without a value (a lone comma) keeps the spacing typed before.
  static float GRDINC = 0.0f;

  // A time span kept from an earlier search can reach past this file's years;
  // reading on would take the next block's records as years and put every
  // later block out of step, so nothing is searched.
  if (MSKIP < 0 || MSKIP2 < 0 || YRNUM < 1) {
    textio::write(kConsole, "(/1x,'This file holds the years ',i4,' to ',i4,' only.')",
                  {std::int64_t{MNYR}, std::int64_t{MXYR}});
    textio::write(kConsole,
                  "(1x,'No cells searched: change the search parameters to choose other "
                  "years.')");
    NUMGRID = 0;
    return;
  }

  ask_spacing(REDUX, GRDINC);

  int KK = 0;
  int JJ = 0;
  if (REDUX) {
    const auto lat_table = std::span(INDXLAT).first(std::clamp<std::size_t>(MAXLAT, 0, 360));
    const auto lon_table = std::span(INDXLON).first(std::clamp<std::size_t>(MAXLON, 0, 720));
    KK = pdsi::build_lattice_latitudes(MNLAT, MXLAT, GRDINC, lat_table);
    JJ = pdsi::build_lattice_longitudes(MNLON, MXLON, GRDINC, VARTYPE, SPLIT, lon_table);
  }

  const std::vector<float> lattice_lons =
      pdsi::sorted_lattice(std::span<const float>(INDXLON).first(JJ));
  const std::vector<float> lattice_lats =
      pdsi::sorted_lattice(std::span<const float>(INDXLAT).first(KK));
  const std::string tag = textio::fixed(DATTYPE, 12);
  const std::string label = textio::fixed(RFMT, 35);
  const int variant = pdsi::longitude_test_variant(SPLIT, VARTYPE);
  const CellSearch search{
      .IU = IU,
      .OU1 = OU1,
      .OU2 = OU2,
      .MXLINE = MXLINE,
      .MSKIP = MSKIP,
      .MSKIP2 = MSKIP2,
      .YRMIN = YRMIN,
      .YRMAX = YRMAX,
      .VARTYPE = VARTYPE,
      .variant = variant,
      .MNLAT = MNLAT,
      .MXLAT = MXLAT,
      .MNLON = MNLON,
      .MXLON = MXLON,
      .REDUX = REDUX,
      .lattice_lons = lattice_lons,
      .lattice_lats = lattice_lats,
      .echo_format = pdsi::cell_echo_format(variant),
      .tag = tag,
      .label = label,
      .record = std::span(IDATA2).first(std::clamp<std::size_t>(MONTH, 0, 12)),
  };

  textio::write(OU2, "(5x,'Lon.'4x,'Lat.',2x,'GridX',1x,'GridY',3x,'Dattype')");
  textio::write(kConsole, "(/1x,'START SEARCHING ###################################',/)");
  textio::write_free(kConsole, {});
  // The search's start reaches a piped console before the scan.
  textio::flush_console();
  NUMGRID = 0;
  pdsi::scan_cells(search, NUMGRID);
}

void pdsi::scan_cells_plain(const CellSearch& search, std::int32_t& NUMGRID) {
  const int IU = search.IU, OU1 = search.OU1, OU2 = search.OU2;
  const pdsi::WriteStatement on_unit = [](int unit, std::string_view format,
                                          std::initializer_list<textio::OutItem> items) {
    textio::write(unit, format, items);
  };
  CellHeader cell;
  // The file is indexed on every core first, so that passing over a block
  // costs nothing; statements on it read as they would on the unit.
  pdsi::IndexedRecords records(IU, std::int64_t{search.MXLINE} + 1);
  for (;;) {
    switch (records.read(kHeaderFormat, {&cell.TGRID1, &cell.TGRID2, &cell.TLON, &cell.TLAT})) {
      case ReadStatus::end:
        return;
      case ReadStatus::error:
        read_error_stop("(/1x,'Error1 reading header line: Program Terminating')", IU, OU1, OU2);
      case ReadStatus::done:
        break;
    }

    if (!pdsi::accepts(search, cell)) {
      if (!pass_over(records, search.MXLINE)) return;
      continue;
    }
    ++NUMGRID;
    pdsi::write_cell_lines(search, NUMGRID, cell, on_unit);

    if (!pass_over(records, search.MSKIP)) return;
    for (std::int32_t year = search.YRMIN; year <= search.YRMAX; ++year) {
      switch (read_year_record(records, search.record)) {
        case ReadStatus::end:
          return;
        case ReadStatus::error:
          read_error_stop("(/1x,'Error2 reading header line: Program Terminating')", IU, OU1, OU2);
        case ReadStatus::done:
          break;
      }
      textio::write(OU1, pdsi::kSeriesYearFormat,
                    {std::int64_t{year}, std::span<const std::int16_t>(search.record)});
    }
    if (!pass_over(records, search.MSKIP2)) return;
  }
}

}  // namespace terravex
