// Everything the Terravex main program keeps for the whole run. Like the
// program's variables, every field starts at zero, false or blanks, except OK3,
// and keeps its value from one search to the next until a stage sets it again.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "extract/grid_store.h"
#include "extract/region_window.h"

namespace terravex {

struct State {
  // Data-set menu and search loop.
  std::int32_t CRU = 0;
  bool OK1 = false;  // answer of the input-file existence test
  bool OK2 = false;  // "Perform another search?"
  bool OK3 = true;   // "Change search parameters?": ask region and years

  // Current catalogue entry (set by the data-set block).
  std::int32_t VARTYPE = 0;
  std::string DATTYPE = std::string(12, ' ');
  std::string TITLE = std::string(27, ' ');
  std::string RFMT = std::string(65, ' ');
  std::string INFL = std::string(65, ' ');
  float MULT = 0.0f;
  std::int32_t TMAX = 0;

  // Output file names.
  std::string OUTFL = std::string(65, ' ');
  std::string OUTFL2 = std::string(65, ' ');
  std::string OUTFL3 = std::string(65, ' ');

  // Search region and time span.
  float MXLAT = 0.0f, MNLAT = 0.0f, MXLON = 0.0f, MNLON = 0.0f;
  std::int32_t YRMIN = 0, YRMAX = 0, YRNUM = 0;
  std::int32_t MSKIP = 0;
  std::int32_t MNUM = 0;

  // Region window.
  std::array<float, 360> INDXLAT{};
  std::array<float, 720> INDXLON{};
  std::int32_t LTSKP1 = 0, LTSKP2 = 0, NLAT = 0;
  std::int32_t LNSKP1 = 0, LNSKP2 = 0, LNSKP3 = 0, LNSKP4 = 0;
  std::int32_t NLON = 0, NLON2 = 0, NCELL = 0;
  bool SPLIT = false;
  std::string RFMT2 = std::string(65, ' ');
  RowLayout row_fields;  // the fields RFMT2 reads, by their columns

  // Thinning, cell output and F-test.
  std::int32_t STEP = 0;
  std::int32_t NUMGRID = 0;
  bool FOK = false;
  std::int32_t IFYR = 0, IFSTP = 0;

  // One year record of the scPDSI path.
  std::array<std::int16_t, 12> IDATA2{};

  // The in-memory grid of the grid path.
  GridStore IDATA;
};

}  // namespace terravex
