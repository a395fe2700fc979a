/*
 * Checks find_window against the 360 by 720 grid of half-degree cell centres, with latitudes
 * -89.75..89.75 and longitudes -179.75..179.75. It checks the 1-based row range LTSKP1..LTSKP2 and
 * the column runs LNSKP1..LNSKP2, plus LNSKP3..LNSKP4 when SPLIT is set. It also checks the cell
 * count NCELL and the 65-character row format from row_read_format. A table of named regions fixes
 * exact results. Sweeps of bounds then check a counting rule near every centre and bounds that are
 * NaN. A grid of extreme bounds must leave indices inside the grid.
 */
#include "extract/region_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace terravex {
namespace {

// Worked example, "plain box": 240 latitude centres lie at or below 30 and 260 at or below 40, so
// rows 241..260. West -10 and east 20 give columns 341..400. That is 20 rows by 60 columns, or
// 1200 cells, and the 340 skipped columns of five characters each give 1700x. When first_row
// exceeds last_row, or last_col is first_col minus one, the region is empty.
struct Case {
  const char* name;
  RegionBounds bounds;  // north, south, east, west
  int first_row, last_row;
  bool split;
  int first_col, last_col, first_col2, last_col2;
  int cells;
  const char* format;  // leading part of RFMT2; the rest is blanks
};

// One window a row reads better than one field a line.
// clang-format off
const std::vector<Case> kCases = {
    {"plain box", {40.0f, 30.0f, 20.0f, -10.0f}, 241, 260, false, 341, 400, 0, 0, 1200,
     "( 1700x,   60i5)"},
    {"wrapped box", {40.0f, 30.0f, -170.0f, 170.0f}, 241, 260, true, 1, 20, 701, 720, 800,
     "(   20i5, 3400x,   20i5)"},
    {"whole grid", {90.0f, -90.0f, 180.0f, -180.0f}, 1, 360, false, 1, 720, 0, 0, 360 * 720,
     "(         720i5)"},
    {"southernmost row", {-89.75f, -89.75f, 20.0f, -10.0f}, 1, 1, false, 341, 400, 0, 0, 60,
     "( 1700x,   60i5)"},
    {"northernmost row", {89.75f, 89.75f, 20.0f, -10.0f}, 360, 360, false, 341, 400, 0, 0, 60,
     "( 1700x,   60i5)"},
    {"inner centre as both latitudes: no row", {10.25f, 10.25f, 20.0f, -10.0f}, 202, 201, false,
     341, 400, 0, 0, 0, "( 1700x,   60i5)"},
    {"north bound below every centre", {-89.9f, -90.0f, 20.0f, -10.0f}, 1, 0, false, 341, 400, 0,
     0, 0, "( 1700x,   60i5)"},
    {"around the 0 meridian", {40.0f, 30.0f, 0.25f, -0.25f}, 241, 260, false, 361, 361, 0, 0, 20,
     "( 1800x,    1i5)"},
    {"first column alone", {40.0f, 30.0f, -179.75f, -179.75f}, 241, 260, false, 1, 1, 0, 0, 20,
     "(           1i5)"},
    {"last column alone", {40.0f, 30.0f, 179.75f, 179.75f}, 241, 260, false, 720, 720, 0, 0, 20,
     "( 3595x,    1i5)"},
    {"inner centre as both longitudes: empty run", {40.0f, 30.0f, 10.25f, 10.25f}, 241, 260,
     false, 382, 381, 0, 0, 0, "( 1905x,    0i5)"},
    {"one row, two columns", {51.75f, 51.25f, 0.5f, -0.5f}, 284, 284, false, 360, 361, 0, 0, 2,
     "( 1795x,    2i5)"},
    {"wrapped, runs meet", {40.0f, 30.0f, 10.0f, 10.1f}, 241, 260, true, 1, 380, 381, 720,
     20 * 720, "(  380i5,         340i5)"},
    {"wrapped, outermost centres", {40.0f, 30.0f, -179.75f, 179.75f}, 241, 260, true, 1, 1, 720,
     720, 40, "(    1i5, 3590x,    1i5)"},
    // Bounds past the outermost centres are taken as the nearest centre.
    {"south bound above the last centre", {90.0f, 90.0f, 20.0f, -10.0f}, 360, 360, false, 341,
     400, 0, 0, 60, "( 1700x,   60i5)"},
    {"west bound past the last centre", {40.0f, 30.0f, 180.0f, 180.0f}, 241, 260, false, 720,
     720, 0, 0, 20, "( 3595x,    1i5)"},
    {"east bound before the first centre", {40.0f, 30.0f, -180.0f, -180.0f}, 241, 260, false, 1,
     1, 0, 0, 20, "(           1i5)"},
    {"wrapped, west bound at 180", {40.0f, 30.0f, -170.0f, 180.0f}, 241, 260, true, 1, 20, 720,
     720, 420, "(   20i5, 3495x,    1i5)"},
    {"wrapped, east bound at -180", {40.0f, 30.0f, -180.0f, 170.0f}, 241, 260, true, 1, 1, 701,
     720, 420, "(    1i5, 3495x,   20i5)"},
    {"longitudes of the 0 to 360 range", {40.0f, 30.0f, 300.0f, 200.0f}, 241, 260, false, 720,
     720, 0, 0, 20, "( 3595x,    1i5)"},
};
// clang-format on

TEST(RegionWindow, RowsRunsCountsAndFormat) {
  // SCOPED_TRACE names the failing region, since every region runs inside one test.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Window w = find_window(c.bounds);
    EXPECT_EQ(w.LTSKP1, c.first_row);
    EXPECT_EQ(w.LTSKP2, c.last_row);
    // NLAT follows from the rows and is 0 when last_row is first_row minus one.
    EXPECT_EQ(w.NLAT, c.last_row - c.first_row + 1);
    EXPECT_EQ(w.SPLIT, c.split);
    EXPECT_EQ(w.LNSKP1, c.first_col);
    EXPECT_EQ(w.LNSKP2, c.last_col);
    EXPECT_EQ(w.LNSKP3, c.first_col2);
    EXPECT_EQ(w.LNSKP4, c.last_col2);
    EXPECT_EQ(w.NCELL, c.cells);
    // The format is always blank-padded to 65 characters. In "wrapped box" the 680 columns between
    // the runs 1..20 and 701..720 become 3400x.
    const std::string format = row_read_format(w);
    ASSERT_EQ(format.size(), 65u);
    EXPECT_EQ(format, std::string(c.format) + std::string(65 - std::strlen(c.format), ' '));
  }
}

// The arrays are 0-based while window indices are 1-based: lat[240] is row 241, the first row of
// the 30..40 regions.
TEST(RegionWindow, CellCentres) {
  const auto lat = row_centres();
  const auto lon = column_centres();
  EXPECT_EQ(lat.front(), -89.75f);
  EXPECT_EQ(lat[240], 30.25f);
  EXPECT_EQ(lat.back(), 89.75f);
  EXPECT_EQ(lon.front(), -179.75f);
  EXPECT_EQ(lon[360], 0.25f);
  EXPECT_EQ(lon.back(), 179.75f);
}

// Each bound is NaN in turn. The region comes back empty and unsplit, and LTSKP1 still names a
// real row.
TEST(RegionWindow, BoundThatIsNotANumberGivesAnEmptyRegion) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const RegionBounds& b :
       {RegionBounds{nan, 30.0f, 20.0f, -10.0f}, RegionBounds{40.0f, nan, 20.0f, -10.0f},
        RegionBounds{40.0f, 30.0f, nan, -10.0f}, RegionBounds{40.0f, 30.0f, 20.0f, nan}}) {
    const Window w = find_window(b);
    EXPECT_EQ(w.NLAT, 0);
    EXPECT_EQ(w.NCELL, 0);
    EXPECT_FALSE(w.SPLIT);
    EXPECT_GE(w.LTSKP1, 1);
  }
}

// Inside the grid, a north or east bound ends the rows or the run at the last
// centre at or below it; a south or west bound starts them after that centre.
// Bounds on a centre, a float step either side of one and between two.
TEST(RegionWindow, BoundsInsideTheGridCountTheCentresAtOrBelowThem) {
  // The rule: a north bound gives LTSKP2 equal to the count of centres at or below it, and a south
  // bound gives LTSKP1 one more. For example, the float just below 30.25 has 240 centres under it,
  // but 30.25 itself has 241.
  const std::array<float, 360> lat = row_centres();
  const std::array<float, 720> lon = column_centres();
  auto at_or_below = [](const auto& centres, float bound) {
    return static_cast<int>(std::count_if(centres.begin(), centres.end(),
                                          [bound](float centre) { return centre <= bound; }));
  };
  // For every centre but the last, the bounds tried are the centre, the floats just below and
  // above it, and the midpoint to the next centre.
  auto bounds_near = [](const auto& centres) {
    std::vector<float> bounds;
    for (std::size_t i = 0; i + 1 < centres.size(); ++i) {
      const float c = centres[i];
      bounds.insert(bounds.end(), {c, std::nextafter(c, -1000.0f), std::nextafter(c, 1000.0f),
                                   (c + centres[i + 1]) / 2});
    }
    return bounds;
  };
  for (float b : bounds_near(lat)) {
    // Bounds at or past the outermost centres are skipped, since there the nearest-centre clamping
    // applies instead of the count.
    if (b <= lat.front() || b >= lat.back()) continue;
    SCOPED_TRACE(b);
    const int below = at_or_below(lat, b);
    EXPECT_EQ(find_window({b, -90.0f, 180.0f, -180.0f}).LTSKP2, below);
    EXPECT_EQ(find_window({90.0f, b, 180.0f, -180.0f}).LTSKP1, below + 1);
  }
  for (float b : bounds_near(lon)) {
    if (b <= lon.front() || b >= lon.back()) continue;
    SCOPED_TRACE(b);
    const int below = at_or_below(lon, b);
    EXPECT_EQ(find_window({90.0f, -90.0f, b, -180.0f}).LNSKP2, below);
    EXPECT_EQ(find_window({90.0f, -90.0f, 180.0f, b}).LNSKP1, below + 1);
  }
}

// Whatever the bounds, the loader and the cell loop must only ever see rows
// 1..360, columns 1..720 and, in a wrapped region, two non-empty runs apart.
TEST(RegionWindow, EveryBoundLeavesAWindowInsideTheGrid) {
  // Values below, on and past the outermost centres, an exact inner centre, and longitudes a full
  // turn out.
  const std::vector<float> lats = {-90.0f, -89.9f, -89.75f, -89.6f, -10.3f, 0.0f,
                                   10.25f, 89.6f,  89.75f,  89.8f,  90.0f};
  const std::vector<float> lons = {-360.0f, -180.0f, -179.9f, -179.75f, -179.6f, -0.25f, 0.0f,
                                   10.25f,  179.6f,  179.75f, 179.9f,   180.0f,  360.0f};
  for (float south : lats) {
    for (float north : lats) {
      // Only south at or below north is tried, but every west and east pair is, so west above east
      // covers the wrapped case.
      if (south > north) continue;
      for (float west : lons) {
        for (float east : lons) {
          SCOPED_TRACE(testing::Message() << south << " " << north << " " << west << " " << east);
          const Window w = find_window({north, south, east, west});
          ASSERT_GE(w.LTSKP1, 1);
          ASSERT_LE(w.LTSKP1, 360);
          ASSERT_GE(w.LTSKP2, 0);
          ASSERT_LE(w.LTSKP2, 360);
          ASSERT_GE(w.NLAT, 0);
          // A wrapped window must run from column 1 to LNSKP2 and from LNSKP3 to 720. LNSKP3 stays
          // above LNSKP2 even when the runs meet, as in 380 and 381.
          if (w.SPLIT) {
            ASSERT_EQ(w.LNSKP1, 1);
            ASSERT_LE(1, w.LNSKP2);
            ASSERT_LT(w.LNSKP2, w.LNSKP3);
            ASSERT_EQ(w.LNSKP4, 720);
          } else {
            ASSERT_GE(w.LNSKP1, 1);
            ASSERT_LE(w.LNSKP1, 720);
            ASSERT_GE(w.LNSKP2, 1);
            ASSERT_LE(w.LNSKP2, 720);
            // LNSKP2 may be LNSKP1 minus one, as for the empty run 382..381, but NLON must not go
            // negative.
            ASSERT_GE(w.NLON, 0);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace terravex
