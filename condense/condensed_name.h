// The condensed file's name: the raw data file's name up to its first blank,
// followed by ".new".
#pragma once

#include <string>
#include <string_view>

namespace condense {

// `INFILE` is the list line as a 40-character variable. Leading blanks are
// passed over, as the raw file is opened without them; 40 characters without a
// blank give a 44-character name.
std::string condensed_name(std::string_view INFILE);

}  // namespace condense
