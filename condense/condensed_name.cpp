#include "condense/condensed_name.h"

namespace condense {

std::string condensed_name(std::string_view INFILE) {
  // subtle: stopping at a leading blank would name every indented line's
  // condensed file ".new", each one silently replacing the one before.
  const std::size_t first = INFILE.find_first_not_of(' ');
  const std::string_view name = first == std::string_view::npos ? "" : INFILE.substr(first);
  // Only the first blank after the name's start counts: the raw file itself is
  // opened by the whole line, inner blanks included, but the condensed name
  // stops there.
  std::string OUTFILE(name.substr(0, name.find(' ')));
  OUTFILE += ".new";
  return OUTFILE;
}

}  // namespace condense
