#include "extract/driver.h"

#include <cstdint>

#include "extract/stages.h"
#include "extract/units.h"
#include "pdsi/getpdsi.h"
#include "textio/textio.h"

namespace terravex {

namespace {

using textio::kConsole;

void write_banner() {
  textio::write(kConsole, "(/1x,'Program Terravex_v20 Gridded Climate Tools 9/19/2014'/)");
  textio::write(kConsole, "(/1x,'This program serves the gridded 0.5x0.5 degree ')");
  textio::write(kConsole, "(1x,'LAND AREA ONLY CRU TS3.0, 3.1 & 3.2 data sets ')");
  textio::write(kConsole, "(1x,'put together by the Climatic Research Unit, ')");
  textio::write(kConsole, "(1x,'University of East Anglia, U.K, July 2008. ')");
}

void write_data_set_menu() {
  textio::write(kConsole, "(/1x,'Select Data set:')");
  textio::write(kConsole, "(1x,'[1] = CRU_ts_3.0   [1901-2006]')");
  textio::write(kConsole, "(1x,'[2] = CRU_ts_3.1   [1901-2009]')");
  textio::write(kConsole, "(1x,'[3] = CRU_ts_3.2   [1901-2011*]')");
  textio::write(kConsole, "(1x,'[4] = CRU_ts_3.25  [1901-2012*]')");
  textio::write(kConsole, "(1x,'[5] = CRU_ts_3.2.2 [1901-2013*]')");
  textio::write(kConsole, "(/1x,'* Requires files;')");
  textio::write(kConsole, "(5x,'world.scPDSI.dat')");
  textio::write(kConsole, "(5x,'world.scPDSI_Thornthwaite_2012.dat')");
  textio::write(kConsole, "(5x,'world.scPDSI_PenmanMonteith_2012.dat')");
  textio::write(kConsole, "(/1x,'Select Data set: [1,2,3,4 or 5] ==> ',$)");
}

// The menu comes back, without the banner, until a data set it offers is chosen.
void choose_data_set(State& s) {
  for (;;) {
    write_data_set_menu();
    textio::read_free(kConsole, {&s.CRU});
    if (s.CRU >= 1 && s.CRU <= 5) return;
    textio::write(kConsole, "(/1x,'That number is not one of the data sets offered.')");
    textio::pause(" Hit Return to Continue");
  }
}

bool takes_scpdsi_path(const State& s) {
  // Variable 7 is scPDSI only in the first data set; elsewhere it is a grid variable.
  return (s.VARTYPE == 7 && s.CRU == 1) || s.VARTYPE == 11 || s.VARTYPE == 12;
}

void run_scpdsi_search(State& s) {
  // Constants travel as copies, so the search cannot change the program's own.
  std::int32_t years = 143, months = 12, rows = 360, columns = 720;
  std::int32_t input = kInputUnit, series = kSeriesUnit, cell_list = kCellListUnit;
  std::int32_t first_year = 1901;
  getpdsi(years, months, rows, columns, s.IDATA2, input, series, cell_list, s.TMAX, first_year,
          s.YRMIN, s.YRMAX, s.VARTYPE, s.YRNUM, s.NUMGRID, s.MXLON, s.MNLON, s.MXLAT, s.MNLAT,
          s.RFMT, s.TITLE, s.DATTYPE, s.INDXLON, s.INDXLAT, s.MSKIP, s.MNUM, s.SPLIT);
}

void run_grid_search(State& s) {
  region_window(s);
  grid_loader(s);
  thinning_dialogue(s);
  ftest_offer(s);
  cell_output(s);
}

// One search from the data-set block to the search loop's answers; returns
// only when another search is wanted (OK3 then tells which kind).
void run_search(State& s) {
  s.MULT = 0.1f;
  run_dataset_block(s);

  name_outputs(s);
  textio::open_unknown(kSeriesUnit, s.OUTFL);
  textio::open_unknown(kCellListUnit, s.OUTFL2);

  if (s.OK3) {
    region_dialogue(s);
    time_span_dialogue(s);
  }

  const bool scpdsi = takes_scpdsi_path(s);
  if (scpdsi) {
    run_scpdsi_search(s);
  } else {
    run_grid_search(s);
  }

  textio::write(kConsole, "(/1x,'Perform another search?')");
  textio::write(kConsole, "(1x,'[t]rue [f]alse ==> ',$)");
  if (scpdsi) {
    // The grid path closes its own units; the scPDSI search leaves them open.
    // They are closed before the answer is waited for, so that a program
    // ended at the question keeps the finished search in its files. The
    // question is written first so that a unit that fails to close is
    // reported after it; off a terminal the console shows it only when the
    // answer is read, so after the files are in place.
    textio::close(kInputUnit);
    textio::close(kSeriesUnit);
    textio::close(kCellListUnit);
  }
  textio::read_free(kConsole, {&s.OK2});
  if (s.OK2) {
    textio::write(kConsole, "(/1x,'Change search parameters?')");
    textio::write(kConsole, "(1x,'[t]rue [f]alse ==> ',$)");
    textio::read_free(kConsole, {&s.OK3});
  }
  if (s.OK2) return;

  if (scpdsi) {
    textio::write(kConsole, "(/1x,'Normal termination of program')");
    textio::write(kConsole, "(1x,i6,' grid(s) found')", {std::int64_t{s.NUMGRID}});
    textio::pause(" Hit Return to quit");
  }
  textio::stop();
}

}  // namespace

void run_driver(State& s) {
  s.OK3 = true;
  for (;;) {
    write_banner();
    choose_data_set(s);
    // Without new search parameters the same data set is searched again with
    // the kept region and years; new parameters start over at the banner.
    do {
      run_search(s);
    } while (!s.OK3);
  }
}

}  // namespace terravex
