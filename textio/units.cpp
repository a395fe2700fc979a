#include "textio/units.h"

#include <fcntl.h>
#include <sys/stat.h>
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
    made->console.reader = std::make_unique<RecordReader>(0, UnendedLine::is_record);
    return made;
  }();
  return *units;
}

bool console_is_terminal() {
  static const bool terminal = os::is_terminal(1);
  return terminal;
}

// Flushes and releases one connection: a new file is put in place of the old
// one, unless its own writing failed. Returns 0 or -errno.
int release(Connection& c) {
  int error = 0;
  try {
    flush_output(c);
  } catch (const IoFailure& failure) {
    error = failure.error != 0 ? failure.error : EIO;
  }
  int finished = c.file.finish();
  if (error == 0 && finished < 0) error = -finished;
  int closed = os::close_file(c.in_fd);
  if (error == 0 && closed < 0) error = -closed;
  c.in_fd = c.out_fd = -1;
  return error;
}

// True when `fd` is the same file as a connected unit's (through a link, say).
bool already_connected(int fd) {
  struct stat opened {};
  if (os::status(fd, opened) < 0 || !S_ISREG(opened.st_mode)) return false;
  for (auto& [unit, c] : table().files) {
    struct stat other {};
    if (os::status(c->in_fd, other) == 0 && other.st_dev == opened.st_dev &&
        other.st_ino == opened.st_ino) {
      return true;
    }
  }
  return false;
}

enum class Access {
  read,           // status OLD, action READ
  read_existing,  // a file the program only reads, though it is no READ open
  write,          // status OLD, for reading and writing
  create,         // status UNKNOWN
};

int open_flags(Access access, const std::string& path) {
  if (access == Access::read || access == Access::read_existing) return O_RDONLY;
  // Subtle: a FIFO opened for reading too would be read by the program
  // itself, so that its writes wait forever once the real reader is gone;
  // written only, they fail instead.
  struct stat named {};
  if (os::status_of(path, named) == 0 && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) {
    return O_WRONLY;
  }
  return access == Access::write ? O_RDWR : O_RDWR | O_CREAT;
}

void open_unit(int unit, std::string_view name, Access access, UnendedLine unended) {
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
  // A file that may not be written is refused here, before anything else is
  // written, not at its first write.
  int fd = os::open_file(path.c_str(), open_flags(access, path));
  if (fd < 0) fail_system(-fd);
  // A directory opens for reading; where the open is one for reading and
  // writing in all but name, it is refused here as that open refuses it,
  // before anything is made of it.
  if (access == Access::read_existing) {
    struct stat opened {};
    if (os::status(fd, opened) == 0 && S_ISDIR(opened.st_mode)) {
      os::close_file(fd);
      fail_system(EISDIR);
    }
  }
  auto c = std::make_unique<Connection>();
  c->unit = unit;
  c->name = path;
  c->in_fd = fd;
  c->writable = access == Access::write || access == Access::create;
  c->reader = std::make_unique<RecordReader>(fd, unended);
  if (c->writable) {
    // Writing a file that another unit reads would destroy what it reads.
    if (already_connected(fd)) {
      os::close_file(fd);
      fail(Reason::same_file);
    }
    if (int error = c->file.open(fd, path); error < 0) {
      os::close_file(fd);
      fail_system(-error);
    }
  }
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

// Output held back is handed over before a read; when that fails, what
// failed is the write that made it, not the read.
void flush_before_read(Connection& c) {
  run_unit_statement(Statement::write, c.unit, [&] { flush_output(c); });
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

int append_to_file(Connection& c, const char* data, std::size_t size) {
  // A file's records follow those its unit read before the first write.
  return c.file.write(data, size, c.reader->consumed());
}

void flush_output(Connection& c) {
  if (c.output.size() == 0) return;
  const int written = c.console ? os::write_all(c.out_fd, c.output.data(), c.output.size())
                                : append_to_file(c, c.output.data(), c.output.size());
  // Subtle: the buffer is emptied even on failure, so the report's closing of
  // every unit does not try the same bytes again.
  c.output.clear();
  c.record_start = 0;
  if (written < 0) fail_system(-written);
}

std::string_view next_input_record(Connection& c) {
  // The console's prompt shows before the program waits; on a file, what was
  // written comes before what is read, and it is the file's last record.
  flush_before_read(c);
  // What a unit wrote is the last of its file: nothing follows to be read.
  if (c.file.replaced_on_write()) fail(Reason::end_of_file);
  std::string_view record;
  if (!c.reader->next(record)) fail(Reason::end_of_file);
  return record;
}

void skip_input_record(Connection& c) {
  flush_before_read(c);
  if (c.file.replaced_on_write()) fail(Reason::end_of_file);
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

void open_read(int unit, std::string_view name, UnendedLine unended) {
  run_unit_statement(Statement::open, unit, [&] { open_unit(unit, name, Access::read, unended); });
}

void open_existing_for_reading(int unit, std::string_view name) {
  run_unit_statement(Statement::open, unit,
                     [&] { open_unit(unit, name, Access::read_existing, UnendedLine::is_record); });
}

void open_old(int unit, std::string_view name) {
  run_unit_statement(Statement::open, unit,
                     [&] { open_unit(unit, name, Access::write, UnendedLine::is_record); });
}

void open_unknown(int unit, std::string_view name) {
  run_unit_statement(Statement::open, unit,
                     [&] { open_unit(unit, name, Access::create, UnendedLine::is_record); });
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

void flush_console() {
  run_unit_statement(Statement::write, kConsole, [&] { flush_output(table().console); });
}

void stop(int exit_status) {
  close_all_units();
  end_program(exit_status);
}

}  // namespace textio
