/*
 * Picks a region's longitude test from the split flag and the variable number, then applies it to
 * each cell; tests 2 and 3 accept either side of the file's meridian for a wrapped region. The
 * echo formats follow the same numbering.
 */
#include "pdsi/longitude_test.h"

namespace terravex::pdsi {

bool longitudes_0_to_360(int VARTYPE) { return VARTYPE == 11 || VARTYPE == 12; }

int longitude_test_variant(bool SPLIT, int VARTYPE) {
  if (!SPLIT) return 1;
  return longitudes_0_to_360(VARTYPE) ? 3 : 2;
}

bool passes_longitude_test(int variant, float TLON, float MNLON, float MXLON) {
  switch (variant) {
    case 2:
      // With MNLON 170 and MXLON -170, a cell at -175 passes by the second range.
      return (MNLON <= TLON && TLON <= 180.0f) || (-180.0f <= TLON && TLON <= MXLON);
    case 3:
      return (MNLON <= TLON && TLON <= 360.0f) || (0.0f <= TLON && TLON <= MXLON);
    default:
      return MNLON <= TLON && TLON <= MXLON;
  }
}

float written_longitude(int VARTYPE, float TLON) {
  if (longitudes_0_to_360(VARTYPE) && TLON > 180.0f) return TLON - 360.0f;
  return TLON;
}

std::string_view cell_echo_format(int variant) {
  switch (variant) {
    case 2:
      return "(1x,i4' : Found Cell>> ',2f8.2,2i5)";
    case 3:
      return "(1x,i4' : Found Cell>>> ',2f8.2,1x,2i5)";
    default:
      return "(1x,i4' : Found Cell> ',2f8.2,2i5)";
  }
}

}  // namespace terravex::pdsi
