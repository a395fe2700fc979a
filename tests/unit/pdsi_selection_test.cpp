// Which cells an scPDSI search keeps: the longitude tests with their
// conversion, and the coarser lattice.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "pdsi/lattice.h"
#include "pdsi/longitude_test.h"

namespace terravex::pdsi {
namespace {

TEST(PdsiLongitudeTest, VariantsBoundsAndConversion) {
  EXPECT_EQ(longitude_test_variant(false, 7), 1);
  EXPECT_EQ(longitude_test_variant(false, 11), 1);
  EXPECT_EQ(longitude_test_variant(true, 7), 2);
  EXPECT_EQ(longitude_test_variant(true, 11), 3);
  EXPECT_EQ(longitude_test_variant(true, 12), 3);

  struct Case {
    int variant;
    float west, east, lon;
    bool passes;
  };
  const Case cases[] = {
      {1, 10.0f, 20.0f, 10.0f, true},  // bounds are inside
      {1, 10.0f, 20.0f, 20.0f, true},        {1, 10.0f, 20.0f, 9.75f, false},
      {1, 10.0f, 20.0f, 20.25f, false},      {2, 170.0f, -170.0f, 170.0f, true},
      {2, 170.0f, -170.0f, 179.75f, true},   {2, 170.0f, -170.0f, -179.75f, true},
      {2, 170.0f, -170.0f, -170.0f, true},   {2, 170.0f, -170.0f, 169.75f, false},
      {2, 170.0f, -170.0f, -169.75f, false}, {2, 170.0f, -170.0f, 0.25f, false},
      {3, 350.0f, 10.0f, 350.0f, true},      {3, 350.0f, 10.0f, 359.75f, true},
      {3, 350.0f, 10.0f, 0.25f, true},       {3, 350.0f, 10.0f, 10.0f, true},
      {3, 350.0f, 10.0f, 349.75f, false},    {3, 350.0f, 10.0f, 10.25f, false},
      {3, 350.0f, 10.0f, 180.25f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(passes_longitude_test(c.variant, c.lon, c.west, c.east), c.passes)
        << "variant " << c.variant << " lon " << c.lon;
  }

  EXPECT_EQ(written_longitude(11, 180.0f), 180.0f);
  EXPECT_EQ(written_longitude(11, 180.25f), -179.75f);
  EXPECT_EQ(written_longitude(12, 359.75f), -0.25f);
  EXPECT_EQ(written_longitude(11, 350.25f), -9.75f);
  EXPECT_EQ(written_longitude(7, 179.75f), 179.75f);
  EXPECT_EQ(written_longitude(7, -179.75f), -179.75f);
}

std::vector<float> latitudes(float south, float north, float spacing) {
  std::array<float, 360> table{};
  const int KK = build_lattice_latitudes(south, north, spacing, table);
  return {table.begin(), table.begin() + KK};
}

std::vector<float> longitudes(float west, float east, float spacing, int vartype) {
  std::array<float, 720> table{};
  const int JJ = build_lattice_longitudes(west, east, spacing, vartype, west > east, table);
  return {table.begin(), table.begin() + JJ};
}

std::vector<float> run(float first, float step, int count) {
  std::vector<float> values;
  for (int i = 0; i < count; ++i) values.push_back(first + step * static_cast<float>(i));
  return values;
}

std::vector<float> join(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(PdsiLattice, LatitudesStartAtTheTruncatedBound) {
  EXPECT_EQ(latitudes(30.0f, 40.0f, 1.0f), run(30.25f, 1.0f, 10));
  // Truncation toward zero: -10.3 starts at -9.75, 10.3 at 10.25.
  EXPECT_EQ(latitudes(-10.3f, -8.0f, 0.5f), run(-9.75f, 0.5f, 4));
  EXPECT_EQ(latitudes(10.3f, 12.0f, 0.5f), run(10.25f, 0.5f, 4));
  // The first entry stays even when it lies north of the region.
  EXPECT_EQ(latitudes(10.0f, 10.0f, 1.0f), std::vector<float>{10.25f});
  // A spacing of zero repeats the first entry up to the table's end.
  EXPECT_EQ(latitudes(30.0f, 40.0f, 0.0f), std::vector<float>(360, 30.25f));
}

TEST(PdsiLattice, LongitudesCoverEveryPartOfTheRegion) {
  // Plain region of a -180..180 file.
  EXPECT_EQ(longitudes(10.0f, 20.0f, 1.0f, 7), run(10.25f, 1.0f, 10));
  // 0..360 file, region east of 180: the list starts lowered by 360.
  // and runs on against the east bound as typed, up to the table's end.
  const std::vector<float> east = longitudes(350.0f, 359.9f, 0.5f, 11);
  EXPECT_EQ(std::vector<float>(east.begin(), east.begin() + 20), run(-9.75f, 0.5f, 20));
  EXPECT_EQ(east.size(), 720u);
  // Wrapped, -180..180 file: across the 180 degree meridian.
  EXPECT_EQ(longitudes(170.0f, -170.0f, 1.0f, 7),
            join(run(170.25f, 1.0f, 10), run(-179.75f, 1.0f, 10)));
  // A west bound of 180 starts the wrapped list past the meridian.
  EXPECT_EQ(longitudes(180.0f, -178.0f, 1.0f, 7), run(-179.75f, 1.0f, 2));
  // Wrapped, 0..360 file with a west bound above 180: through 0.
  EXPECT_EQ(longitudes(350.0f, 10.0f, 1.0f, 11), run(-9.75f, 1.0f, 20));
  // Wrapped, 0..360 file with a west bound of 180 or less: 170..360 and 0..10,
  // kept as the cells are written.
  EXPECT_EQ(longitudes(170.0f, 10.0f, 1.0f, 12),
            join(join(run(170.25f, 1.0f, 10), run(-179.75f, 1.0f, 180)), run(0.25f, 1.0f, 10)));
  // Not wrapped but across 180 in a 0..360 file: the eastern part converted.
  EXPECT_EQ(longitudes(170.0f, 190.0f, 1.0f, 11),
            join(run(170.25f, 1.0f, 10), run(-179.75f, 1.0f, 10)));
  // A spacing of zero repeats the first entry up to the table's end.
  EXPECT_EQ(longitudes(10.0f, 20.0f, 0.0f, 7), std::vector<float>(720, 10.25f));
  EXPECT_EQ(longitudes(170.0f, -170.0f, 0.0f, 7), std::vector<float>(720, 170.25f));
}

TEST(PdsiLattice, MatchIsExact) {
  // A wrapped list runs east across the meridian, so it comes unsorted.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> lons =
      sorted_lattice(std::vector<float>{179.25f, nan, 11.25f, -179.75f, 10.25f});
  const std::vector<float> lats = sorted_lattice(std::vector<float>{31.25f, 30.25f});
  EXPECT_TRUE(on_lattice(-179.75f, 31.25f, lons, lats));
  EXPECT_TRUE(on_lattice(179.25f, 30.25f, lons, lats));
  EXPECT_FALSE(on_lattice(nan, 30.25f, lons, lats));
  EXPECT_TRUE(on_lattice(11.25f, 30.25f, lons, lats));
  EXPECT_FALSE(on_lattice(10.75f, 30.25f, lons, lats));
  EXPECT_FALSE(on_lattice(10.25f, 30.75f, lons, lats));
  EXPECT_FALSE(on_lattice(10.25f, 30.25f, {}, lats));
}

}  // namespace
}  // namespace terravex::pdsi
