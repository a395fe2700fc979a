// Which cells of an scPDSI data file lie in the search region's longitudes,
// and how their longitudes are written. A file of variable number 11 or 12
// gives longitudes in 0..360, every other one in -180..180.
#pragma once

#include <string_view>

namespace terravex::pdsi {

bool longitudes_0_to_360(int VARTYPE);

// The three tests: 1 for a region that does not wrap, 2 for a wrapped region
// of a -180..180 file, 3 for a wrapped region of a 0..360 file.
int longitude_test_variant(bool SPLIT, int VARTYPE);

// Whether a file longitude passes its test; every bound is inclusive.
bool passes_longitude_test(int variant, float TLON, float MNLON, float MXLON);

// The longitude a passing cell is written with: above 180 lowered by 360 in a
// 0..360 file, unchanged otherwise.
float written_longitude(int VARTYPE, float TLON);

// The console line that echoes an accepted cell; its marker tells the test.
std::string_view cell_echo_format(int variant);

}  // namespace terravex::pdsi
