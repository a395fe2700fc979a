#include "extract/region_window.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "extract/stages.h"
#include "textio/textio.h"

namespace terravex {

std::array<float, 360> row_centres() {
  std::array<float, 360> centres{};
  centres[0] = -89.75f;
  for (std::size_t j = 1; j < centres.size(); ++j) centres[j] = centres[j - 1] + 0.5f;
  return centres;
}

std::array<float, 720> column_centres() {
  std::array<float, 720> centres{};
  centres[0] = -179.75f;
  for (std::size_t k = 1; k < centres.size(); ++k) centres[k] = centres[k - 1] + 0.5f;
  return centres;
}

namespace {

constexpr float kLastRowCentre = 89.75f;
constexpr float kFirstColumnCentre = -179.75f;
constexpr float kLastColumnCentre = 179.75f;

// The 1-based P of the last pair of adjacent centres with
// centre(P) <= bound <= centre(P + 1), or 0 when none. The centres rise, so
// that pair begins at the last centre at or below the bound; a bound on a
// centre lies in the pairs on both sides of it, and the later one counts.
template <std::size_t N>
int last_pair_around(const std::array<float, N>& centres, float bound) {
  const auto above = std::upper_bound(centres.begin(), centres.end(), bound);
  if (above == centres.begin()) return 0;  // below the first centre
  if (above != centres.end()) return static_cast<int>(above - centres.begin());
  // At or past the last centre: only the last pair, and only on its centre.
  return centres[N - 1] == bound ? static_cast<int>(N) - 1 : 0;
}

}  // namespace

Window find_window(const RegionBounds& bounds) {
  static const std::array<float, 360> lat = row_centres();
  static const std::array<float, 720> lon = column_centres();
  Window w;

  // A region with a bound that is not a number holds no cell.
  const bool lat_nan = std::isnan(bounds.south) || std::isnan(bounds.north);
  const bool lon_nan = std::isnan(bounds.west) || std::isnan(bounds.east);
  if (lat_nan || lon_nan) {
    w.LTSKP1 = 1;
    w.LTSKP2 = 0;
    w.LNSKP1 = 1;
    w.LNSKP2 = 0;
    return w;
  }

  // Bounds past the outermost centres would leave a row or a run without its
  // first or last element; they are taken as the nearest centre instead. Within
  // the grid's limits this changes nothing: the edge rules below already treat
  // a bound beyond the outermost centre as that centre.
  const float south = std::min(bounds.south, kLastRowCentre);
  const float north = bounds.north;
  const float west = std::clamp(bounds.west, kFirstColumnCentre, kLastColumnCentre);
  const float east = std::clamp(bounds.east, kFirstColumnCentre, kLastColumnCentre);

  // Grid rows: the first row whose centre lies north of the south bound, the
  // last whose centre lies at or south of the north bound.
  if (const int p = last_pair_around(lat, south); p > 0) w.LTSKP1 = p + 1;
  if (const int p = last_pair_around(lat, north); p > 0) w.LTSKP2 = p;
  if (south <= -89.75f) w.LTSKP1 = 1;
  if (north >= kLastRowCentre) w.LTSKP2 = 360;
  // A south bound above the north bound holds no row.
  w.LTSKP2 = std::max(w.LTSKP2, w.LTSKP1 - 1);
  w.NLAT = w.LTSKP2 - w.LTSKP1 + 1;

  w.SPLIT = west > east;
  if (!w.SPLIT) {
    if (const int p = last_pair_around(lon, west); p > 0) w.LNSKP1 = p + 1;
    if (const int p = last_pair_around(lon, east); p > 0) w.LNSKP2 = p;
    if (west <= kFirstColumnCentre) w.LNSKP1 = 1;
    if (east >= kLastColumnCentre) w.LNSKP2 = 720;
    w.NLON = w.LNSKP2 - w.LNSKP1 + 1;
    w.NCELL = w.NLAT * w.NLON;
  } else {
    // Wrapped: from the 180 degree meridian east to the east bound, then from
    // the west bound east to the meridian.
    w.LNSKP1 = 1;
    w.LNSKP4 = 720;
    w.LNSKP2 = last_pair_around(lon, east);
    w.LNSKP3 = last_pair_around(lon, west) + 1;
    w.NLON = w.LNSKP2 - w.LNSKP1 + 1;
    w.NLON2 = w.LNSKP4 - w.LNSKP3 + 1;
    w.NCELL = (w.NLON + w.NLON2) * w.NLAT;
  }
  return w;
}

namespace {

// Writes `value` right-aligned into the five characters from `position` (1-based).
void put_count(std::string& format, int position, std::int64_t value) {
  textio::write_internal(std::span<char>(format.data() + position - 1, 5), "(i5)", {value});
}

}  // namespace

RowLayout row_layout(const Window& w) {
  RowLayout layout;
  layout.runs[0] = {w.LNSKP1, w.NLON};
  if (w.SPLIT) {
    layout.runs[1] = {w.LNSKP3, w.NLON2};
    layout.run_count = 2;
  }
  return layout;
}

std::string row_read_format(const Window& w) {
  const RowLayout layout = row_layout(w);
  const RowLayout::Run& first = layout.runs[0];
  std::string format;
  if (layout.run_count == 1) {
    const std::int64_t skip = first.offset();
    format = textio::fixed(skip > 0 ? "(     x,     i5)" : "(            i5)", 65);
    if (skip > 0) put_count(format, 2, skip);
    put_count(format, 9, first.fields);
  } else {
    // A wrapped region's first run starts the record.
    const RowLayout::Run& second = layout.runs[1];
    const std::int64_t gap = second.offset() - first.end();
    format = textio::fixed(gap > 0 ? "(     i5,     x,     i5)" : "(     i5,            i5)", 65);
    put_count(format, 2, first.fields);
    if (gap > 0) put_count(format, 10, gap);
    put_count(format, 17, second.fields);
  }
  return format;
}

void region_window(State& s) {
  s.MSKIP = (s.YRMIN - 1901) * 12 * 360;
  s.YRNUM = s.YRMAX - s.YRMIN + 1;
  s.INDXLAT = row_centres();
  s.INDXLON = column_centres();

  const Window w = find_window({s.MXLAT, s.MNLAT, s.MXLON, s.MNLON});
  s.LTSKP1 = w.LTSKP1;
  s.LTSKP2 = w.LTSKP2;
  s.NLAT = w.NLAT;
  s.SPLIT = w.SPLIT;
  s.LNSKP1 = w.LNSKP1;
  s.LNSKP2 = w.LNSKP2;
  s.LNSKP3 = w.LNSKP3;
  s.LNSKP4 = w.LNSKP4;
  s.NLON = w.NLON;
  s.NLON2 = w.NLON2;
  s.NCELL = w.NCELL;

  textio::write(textio::kConsole, "(/1x,'mnlat=',f7.3,' ltskp1= ',i4)",
                {s.MNLAT, static_cast<std::int64_t>(s.LTSKP1)});
  textio::write(textio::kConsole, "(1x,'mxlat=',f7.3,' ltskp2= ',i4)",
                {s.MXLAT, static_cast<std::int64_t>(s.LTSKP2)});
  textio::write(textio::kConsole, "(1x,'nlat= ',i4)", {static_cast<std::int64_t>(s.NLAT)});

  s.RFMT2 = row_read_format(w);
  s.row_fields = row_layout(w);
}

}  // namespace terravex
