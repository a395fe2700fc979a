/*
 * Checks four counting helpers against fixed tables: the pass count of a counting loop, which must
 * agree between integer and float bounds; the cells kept when a rows-by-columns region is thinned
 * by a step; and the kept share as a percentage, including a region with no rows. Each table row
 * is traced, so a failure names its inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "extract/thinning_count.h"

namespace terravex {
namespace {

TEST(ThinningCount, PassCountsOfCountingLoops) {
  struct Loop {
    std::int64_t first, last, step, passes;
  };
  // 1..10 by 3 runs 1, 4, 7, 10, four passes; 5..1 by -2 runs 5, 3, 1; 1..2 by -1 runs none; and a
  // step of 2147483647 must still give exactly one pass.
  for (const Loop& l : {Loop{1, 10, 3, 4}, Loop{1, 10, 1, 10}, Loop{1, 1, 5, 1}, Loop{1, 0, 1, 0},
                        Loop{241, 260, 2, 10}, Loop{1, 1, -1, 1}, Loop{1, 2, -1, 0},
                        Loop{5, 1, -2, 3}, Loop{1, 720, 2147483647, 1}}) {
    SCOPED_TRACE(testing::Message() << l.first << ".." << l.last << " by " << l.step);
    EXPECT_EQ(integer_passes(l.first, l.last, l.step), l.passes);
    EXPECT_EQ(real_passes(static_cast<float>(l.first), static_cast<float>(l.last),
                          static_cast<float>(l.step)),
              l.passes);
  }
}

TEST(ThinningCount, CellsKeptAndTheirShare) {
  struct Case {
    std::int32_t rows, columns, step, kept;
    float percent;
  };
  for (const Case& c : {
           Case{10, 15, 2, 40, 26.666666f},  // the dialogue's worked example
           Case{10, 15, 3, 20, 13.333333f},
           Case{10, 15, 1, 150, 100.0f},
           Case{1, 1, 2, 1, 100.0f},
           Case{1, 9, 2, 5, 55.555557f},
           Case{3, 10, 2, 10, 33.333332f},  // a wrapped region's two runs of 5 counted as one
           Case{20, 60, 1000, 1, 1.0f / 1200.0f * 100.0f},
           Case{20, 60, 2147483647, 1, 1.0f / 1200.0f * 100.0f},
       }) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns << " by " << c.step);
    // The expected counts equal the rows and the columns each taken every step-th, rounding up: 10
    // by 15 by 2 keeps 5 x 8 = 40 of 150 cells, and 10 by 15 by 3 keeps 4 x 5 = 20.
    EXPECT_EQ(thinned_cells(c.rows, c.columns, c.step), c.kept);
    EXPECT_FLOAT_EQ(kept_percentage(c.kept, c.rows * c.columns), c.percent);
  }
}

TEST(ThinningCount, RegionWithoutRowsKeepsNothingAndItsShareIsNaN) {
  EXPECT_EQ(thinned_cells(0, 60, 1), 0);
  EXPECT_EQ(thinned_cells(0, 60, 2), 0);
  const float share = kept_percentage(0, 0);
  EXPECT_TRUE(std::isnan(share));
  EXPECT_TRUE(std::signbit(share));  // written as -NaN, like 0/0
}

}  // namespace
}  // namespace terravex
