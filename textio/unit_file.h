// A unit's file for code that takes or makes its records in its own way, in
// blocks and from several threads at once.
//
// Reading: the descriptor and the offset at which the unit's next record
// begins. The unit itself does not move; what the reader does not take, a
// statement on the unit still reads from there.
//
// Writing: whole records appended to the unit's output, with the unit's own
// rules (the new file replaces the old one when the unit is closed; a failed
// write keeps the old file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace textio {

namespace detail {
struct Connection;
}

struct UnitFile {
  int fd = -1;
  std::int64_t next_record = 0;
};

// Nothing for the console or a unit that is not connected.
std::optional<UnitFile> unit_file(int unit);

class UnitOutput {
 public:
  explicit UnitOutput(detail::Connection& connection) : connection_(&connection) {}
  // Appends whole records after what the unit wrote; 0, or the errno of a
  // failed write (the report is the caller's to make). Safe from one thread
  // at a time, while no statement runs on the unit.
  int append(const char* data, std::size_t size) const;
  // Ends the run with the report of a write on the unit that failed with
  // `error`, as a write statement's failure does. From the thread that runs
  // the statements.
  [[noreturn]] void report(int error) const;

 private:
  detail::Connection* connection_;
};

// Nothing for the console or a unit that is not connected for writing.
std::optional<UnitOutput> unit_output(int unit);

}  // namespace textio
