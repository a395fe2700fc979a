// The condenser's units and its row record format.
#pragma once

namespace condense {

inline constexpr int kListUnit = 69;
inline constexpr int kRawUnit = 12;
inline constexpr int kCondensedUnit = 13;

inline constexpr const char* kRowFormat = "(720i5)";

}  // namespace condense
