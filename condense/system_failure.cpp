#include "condense/system_failure.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "condense/units.h"
#include "textio/textio.h"

namespace condense {

void fail_on_system_error(std::string_view statement, int unit, int error) {
  // Every unit is closed first, so that no record written before is lost.
  textio::close(kCondensedUnit);
  textio::close(kRawUnit);
  textio::close(kListUnit);
  std::fflush(stdout);
  const std::string report = "? System Error:\n? " + std::string(std::strerror(error)) + "\n? " +
                             std::string(statement) + "(UNIT=" + std::to_string(unit) + ",...\n";
  std::fputs(report.c_str(), stderr);
  std::exit(-1);
}

}  // namespace condense
