#include "textio/unit_file.h"

#include <unistd.h>

#include <cerrno>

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

std::int64_t read_at(int fd, char* buffer, std::int64_t size, std::int64_t offset) {
  std::int64_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, buffer + got, static_cast<std::size_t>(size - got),
                              static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += n;
  }
  return got;
}

}  // namespace textio
