// Parsed formats kept for reuse: the programs write the same few formats
// millions of times, and reading a format's text costs more than the values
// it lays out. A format is looked up by its text, so a format held in a
// character variable that changes between statements is parsed anew.
//
// Each thread keeps its own formats, so worker threads share nothing and take
// no lock; a thread keeps at most kCachedFormats and starts afresh when full
// (the formats it drops live on until it is full again).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "textio/format_cursor.h"
#include "textio/internal_only.h"

namespace textio::detail {

inline constexpr std::size_t kCachedFormats = 64;

// The parsed format of `text`: the one kept on this thread, or parsed now and
// kept. It stays valid for the statement that asked for it (a statement runs
// no other statement inside it). Throws IoFailure for a bad format, which is
// not kept. Safe from any thread, workers included.
const ParsedFormat& cached_format(std::string_view text);

}  // namespace textio::detail
