#include "textio/unit_file.h"

#include "textio/io_error.h"
#include "textio/textio.h"
#include "textio/units.h"

namespace textio {

std::optional<UnitFile> unit_file(int unit) {
  if (unit == kConsole || unit == kInternal) return std::nullopt;
  try {
    detail::Connection& c = detail::connection(unit);
    if (c.in_fd < 0 || !c.reader) return std::nullopt;
    return UnitFile{c.in_fd, static_cast<std::int64_t>(c.reader->consumed())};
  } catch (const detail::IoFailure&) {
    return std::nullopt;
  }
}

}  // namespace textio
