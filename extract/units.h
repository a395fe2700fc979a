// Terravex's file units: the data file searched, the two output files of every
// search, and the F-test's output file.
#pragma once

namespace terravex {

inline constexpr int kInputUnit = 13;
inline constexpr int kSeriesUnit = 14;
inline constexpr int kCellListUnit = 15;
inline constexpr int kFtestUnit = 16;

}  // namespace terravex
