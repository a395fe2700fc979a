/*
 * Hands block readers and writers a connected file unit's descriptor and output, refusing the
 * console, internal records and unconnected units. A reader starts where the unit's reader
 * stopped; writes go through the connection's file.
 */
#include "textio/unit_file.h"

#include "textio/io_error.h"
#include "textio/textio.h"
#include "textio/units.h"

namespace textio {

namespace {

detail::Connection* file_connection(int unit) {
  if (unit == kConsole || unit == kInternal) return nullptr;
  try {
    return &detail::connection(unit);
  } catch (const detail::IoFailure&) {
    return nullptr;
  }
}

}  // namespace

std::optional<UnitFile> unit_file(int unit) {
  detail::Connection* c = file_connection(unit);
  if (c == nullptr || c->in_fd < 0 || !c->reader) return std::nullopt;
  return UnitFile{c->in_fd, static_cast<std::int64_t>(c->reader->consumed())};
}

int UnitOutput::append(const char* data, std::size_t size) const {
  const int error = detail::append_to_file(*connection_, data, size);
  // append_to_file gives 0 or -errno, so a failure of -5 returns 5.
  return error < 0 ? -error : 0;
}

void UnitOutput::report(int error) const {
  detail::report({detail::Reason::system, error}, detail::Statement::write, connection_->unit);
}

std::optional<UnitOutput> unit_output(int unit) {
  detail::Connection* c = file_connection(unit);
  if (c == nullptr || !c->writable) return std::nullopt;
  return UnitOutput(*c);
}

}  // namespace textio
