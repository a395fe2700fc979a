// The coarser lattice of an scPDSI search: when the user asks for a wider grid
// spacing than the file's 0.5 degree, only the cells whose coordinates equal
// a lattice latitude and a lattice longitude exactly are written.
#pragma once

#include <span>
#include <vector>

namespace terravex::pdsi {

// Fills `INDXLAT` from the truncated south bound + 0.25 northward in steps of
// `GRDINC` and returns KK, the number of entries (at least 1).
int build_lattice_latitudes(float MNLAT, float MXLAT, float GRDINC, std::span<float> INDXLAT);

// Fills `INDXLON` from the truncated west bound + 0.25 eastward in steps of
// `GRDINC` and returns JJ. The entries are kept the way the search writes the
// cells' longitudes (above 180 lowered by 360 for a file of 0..360), and a
// wrapped region's list runs on across the meridian to the east bound, so that
// both parts of the region are covered.
int build_lattice_longitudes(float MNLON, float MXLON, float GRDINC, int VARTYPE, bool SPLIT,
                             std::span<float> INDXLON);

// A lattice list as on_lattice looks it up: sorted, without the entries that
// are not a number (they equal nothing). The lists themselves keep their order.
std::vector<float> sorted_lattice(std::span<const float> entries);

// Whether a cell lies on the lattice: its (converted) longitude equals one of
// `lons` and its latitude one of `lats`, both compared exactly; both lists as
// sorted_lattice gives them.
bool on_lattice(float TLON, float TLAT, std::span<const float> lons, std::span<const float> lats);

}  // namespace terravex::pdsi
