#include "condense/condensed_name.h"

namespace condense {

std::string condensed_name(std::string_view INFILE) {
  // Only the first blank counts: the raw file itself is opened by the whole
  // line, inner blanks included, but the condensed name stops there.
  const std::size_t I = INFILE.find(' ');
  std::string OUTFILE(INFILE.substr(0, I == std::string_view::npos ? INFILE.size() : I));
  OUTFILE += ".new";
  return OUTFILE;
}

}  // namespace condense
