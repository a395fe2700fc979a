#include "pdsi/lattice.h"

#include <algorithm>
#include <cmath>

#include "pdsi/longitude_test.h"

namespace terravex::pdsi {

int build_lattice_latitudes(float MNLAT, float MXLAT, float GRDINC, std::span<float> INDXLAT) {
  if (INDXLAT.empty()) return 0;
  // The first entry stays even when it lies north of the region.
  float lat = std::trunc(MNLAT) + 0.25f;
  INDXLAT[0] = lat;
  int KK = 1;
  while (KK < static_cast<int>(INDXLAT.size())) {
    lat += GRDINC;  // a single-precision sum, as the cells' coordinates are
    if (lat > MXLAT) break;
    INDXLAT[KK++] = lat;
  }
  return KK;
}

int build_lattice_longitudes(float MNLON, float MXLON, float GRDINC, int VARTYPE, bool SPLIT,
                             std::span<float> INDXLON) {
  if (INDXLON.empty()) return 0;
  const bool zero_to_360 = longitudes_0_to_360(VARTYPE);
  const float last_file_longitude = zero_to_360 ? 360.0f : 180.0f;
  float lon = std::trunc(MNLON) + 0.25f;
  // A wrapped region starts east of its east bound: its list runs up to the
  // file's last longitude first and goes on from the file's first one.
  bool wrap_pending = SPLIT;
  if (zero_to_360 && MNLON > 180.0f) {
    // Starting below zero, the list reaches the east bound without a wrap.
    lon -= 360.0f;
    wrap_pending = false;
  }
  int JJ = 0;
  for (;;) {
    if (wrap_pending && lon > last_file_longitude) {
      lon -= 360.0f;
      wrap_pending = false;
    }
    if (JJ > 0 && !wrap_pending && lon > MXLON) break;  // the first entry stays
    // Kept as the cells are written, so that a cell east of 180 in a 0..360
    // file can match.
    INDXLON[JJ++] = written_longitude(VARTYPE, lon);
    if (JJ == static_cast<int>(INDXLON.size())) break;
    lon += GRDINC;
  }
  return JJ;
}

std::vector<float> sorted_lattice(std::span<const float> entries) {
  std::vector<float> sorted;
  sorted.reserve(entries.size());
  for (float entry : entries) {
    if (!std::isnan(entry)) sorted.push_back(entry);
  }
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

namespace {

// Subtle: compared for equality after the lookup, so that a coordinate that
// is not a number is on no lattice.
bool holds(std::span<const float> sorted, float value) {
  const auto found = std::lower_bound(sorted.begin(), sorted.end(), value);
  return found != sorted.end() && *found == value;
}

}  // namespace

bool on_lattice(float TLON, float TLAT, std::span<const float> lons, std::span<const float> lats) {
  // Some (longitude, latitude) pair matches exactly when each coordinate has a
  // match of its own. Every cell asks: a lookup, not a walk over the lists.
  return holds(lons, TLON) && holds(lats, TLAT);
}

}  // namespace terravex::pdsi
