#include "textio/units.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "textio/io_error.h"
#include "textio/os_file.h"
#include "textio/textio.h"

namespace textio::detail {

namespace {

// Output is handed to the system in pieces of about this size.
constexpr std::size_t kFlushAt = 1 << 20;

struct UnitTable {
  Connection console;
  std::map<int, std::unique_ptr<Connection>> files;
};

UnitTable& table() {
  // Never destroyed: the stop and the report close units themselves, and
  // nothing may run after them that would touch a destroyed table.
  static UnitTable* units = [] {
    auto* made = new UnitTable;
    made->console.unit = kConsole;
    made->console.console = true;
    made->console.in_fd = 0;
    made->console.out_fd = 1;
    made->console.writable = true;
    made->console.reader = std::make_unique<RecordReader>(0);
    return made;
  }();
  return *units;
}

bool console_is_terminal() {
  static const bool terminal = ::isatty(1) == 1;
  return terminal;
}

// Cuts the old contents that follow the records written.
void cut_after_output(Connection& c) {
  if (!c.cut_pending) return;
  c.cut_pending = false;
  const off_t at = ::lseek(c.out_fd, 0, SEEK_CUR);
  if (at < 0) fail_system(errno);
  const int cut = os::truncate_at(c.out_fd, at);
  if (cut < 0) fail_system(-cut);
}

// Flushes and releases one connection; returns 0 or -errno.
int release(Connection& c) {
  int error = 0;
  try {
    flush_output(c);
    cut_after_output(c);
  } catch (const IoFailure& failure) {
    error = failure.error != 0 ? failure.error : EIO;
  }
  int closed = os::close_file(c.in_fd);
  if (error == 0 && closed < 0) error = -closed;
  c.in_fd = c.out_fd = -1;
  return error;
}

void open_unit(int unit, std::string_view name, int flags, bool writable, bool replace) {
  std::string_view trimmed = trim_name(name);
  if (trimmed.empty()) fail(Reason::bad_file_specification);
  UnitTable& units = table();
  // The programs never open a connected unit; if it happens, the old
  // connection is closed first, as by close.
  if (auto found = units.files.find(unit); found != units.files.end()) {
    int error = release(*found->second);
    units.files.erase(found);
    if (error != 0) fail_system(error);
  }
  std::string path(trimmed);
  int fd = os::open_file(path.c_str(), flags);
  if (fd == -EACCES || fd == -EROFS) {
    if (writable) {
      // A file that may be read but not written is still connected: reading it
      // works, and the first write reports the refused access.
      int refused = fd;
      fd = os::open_file(path.c_str(), O_RDONLY);
      // A file that could not be created is reported as refused, not missing.
      if (fd < 0) fd = refused;
      writable = false;
    }
  }
  if (fd < 0) fail_system(-fd);
  auto c = std::make_unique<Connection>();
  c->unit = unit;
  c->name = path;
  c->in_fd = c->out_fd = fd;
  c->writable = writable;
  c->replace_on_first_write = replace;
  c->reader = std::make_unique<RecordReader>(fd);
  units.files[unit] = std::move(c);
}

template <typename Body>
void run_unit_statement(Statement statement, int unit, Body body) {
  try {
    body();
  } catch (const IoFailure& failure) {
    report(failure, statement, unit);
  }
}

}  // namespace

std::string_view trim_name(std::string_view name) {
  std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = name.find_last_not_of(' ');
  return name.substr(first, last - first + 1);
}

Connection& connection(int unit) {
  UnitTable& units = table();
  if (unit == kConsole) return units.console;
  auto found = units.files.find(unit);
  if (found == units.files.end()) fail(Reason::unit_not_connected);
  return *found->second;
}

void begin_output_record(Connection& c) {
  if (!c.writable) fail_system(EACCES);
  c.record_start = c.output.size();
}

void end_output_record(Connection& c, bool line_end) {
  if (line_end) c.output.append('\n');
  c.record_start = c.output.size();
  if (c.output.size() >= kFlushAt) flush_output(c);
}

void flush_output(Connection& c) {
  if (c.output.size() == 0) return;
  if (c.replace_on_first_write) {
    // The first records written replace the old contents: the file is cut
    // where writing starts, so nothing of the old contents outlives them.
    // Subtle: the records overwrite the old contents in place and the rest
    // is cut when the file is closed (or read again). Cutting a large file
    // first would make the file system push the whole new file to disk when
    // it is closed.
    if (os::is_regular(c.out_fd)) {
      off_t at = c.reader->consumed();
      if (::lseek(c.out_fd, at, SEEK_SET) < 0) fail_system(errno);
      c.cut_pending = true;
    }
    c.replace_on_first_write = false;
  }
  int written = os::write_all(c.out_fd, c.output.data(), c.output.size());
  // Subtle: the buffer is emptied even on failure, so the report's closing of
  // every unit does not try the same bytes again.
  c.output.clear();
  c.record_start = 0;
  if (written < 0) fail_system(-written);
}

void flush_console() { flush_output(table().console); }

std::string_view next_input_record(Connection& c) {
  // The console's prompt shows before the program waits; on a file, what was
  // written comes before what is read, and it is the file's last record.
  flush_output(c);
  cut_after_output(c);
  std::string_view record;
  if (!c.reader->next(record)) fail(Reason::end_of_file);
  return record;
}

void skip_input_record(Connection& c) {
  flush_output(c);
  cut_after_output(c);
  if (!c.reader->skip()) fail(Reason::end_of_file);
}

void close_all_units_quietly() {
  UnitTable& units = table();
  try {
    flush_output(units.console);
  } catch (const IoFailure&) {
  }
  for (auto& [unit, c] : units.files) release(*c);
  units.files.clear();
}

void close_all_units() {
  UnitTable& units = table();
  run_unit_statement(Statement::write, kConsole, [&] { flush_output(units.console); });
  while (!units.files.empty()) {
    auto first = units.files.begin();
    int unit = first->first;
    int error = release(*first->second);
    units.files.erase(first);
    if (error != 0) report(IoFailure{Reason::system, error}, Statement::close, unit);
  }
}

void end_statement_output(Connection& c) {
  // A person at a terminal sees each console line as it is written; into a
  // file or a pipe the console is buffered like any unit.
  if (c.console && console_is_terminal()) flush_output(c);
}

}  // namespace textio::detail

namespace textio {

using namespace detail;

void open_read(int unit, std::string_view name) {
  run_unit_statement(Statement::open, unit,
                     [&] { open_unit(unit, name, O_RDONLY, false, false); });
}

void open_old(int unit, std::string_view name) {
  // Subtle: a sequential write makes its record the last one, so an OLD file
  // that is written is cut after the new records just as an UNKNOWN one is;
  // stale old lines never trail behind new output.
  run_unit_statement(Statement::open, unit, [&] { open_unit(unit, name, O_RDWR, true, true); });
}

void open_unknown(int unit, std::string_view name) {
  run_unit_statement(Statement::open, unit,
                     [&] { open_unit(unit, name, O_RDWR | O_CREAT, true, true); });
}

bool exists(std::string_view name) {
  bool found = false;
  run_unit_statement(Statement::inquire, kConsole, [&] {
    std::string_view trimmed = trim_name(name);
    if (trimmed.empty()) fail(Reason::bad_file_specification);
    for (auto& [unit, c] : table().files) {
      if (c->name == trimmed) found = true;
    }
    if (found) return;
    std::string path(trimmed);
    int fd = os::open_file(path.c_str(), O_RDONLY);
    if (fd >= 0) {
      os::close_file(fd);
      found = true;
    }
  });
  return found;
}

void close(int unit) {
  UnitTable& units = table();
  auto found = units.files.find(unit);
  if (found == units.files.end()) return;  // closing twice is harmless
  int error = release(*found->second);
  units.files.erase(found);
  if (error != 0) report(IoFailure{Reason::system, error}, Statement::close, unit);
}

void stop() {
  close_all_units();
  end_program(0);
}

}  // namespace textio
