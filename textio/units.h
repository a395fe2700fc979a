// The unit table: unit number to connection. The console is a unit too
// (kConsole), always connected and never closed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "textio/grow_buffer.h"
#include "textio/internal_only.h"
#include "textio/record_reader.h"
#include "textio/replaced_file.h"

namespace textio::detail {

struct Connection {
  int unit = 0;
  std::string name;
  int in_fd = -1;
  int out_fd = -1;  // the console's output; a file's goes through `file`
  bool writable = false;
  bool console = false;
  std::unique_ptr<RecordReader> reader;
  ReplacedFile file;
  // Output not yet handed to the system; the record under construction is the
  // tail from record_start.
  GrowBuffer output;
  std::size_t record_start = 0;
};

// The connection of a unit; fails with "Unit not connected".
Connection& connection(int unit);

// Starts an output record on the connection (nothing is written yet).
void begin_output_record(Connection& c);
// Ends the record under construction, with or without a line end; hands the
// buffer to the system when it is large.
void end_output_record(Connection& c, bool line_end);
// Hands everything buffered to the system. Throws IoFailure.
void flush_output(Connection& c);
// Writes whole records to the connection's file after what it holds; 0 or
// -errno. Safe from one worker thread while no statement uses the unit.
int append_to_file(Connection& c, const char* data, std::size_t size);
// After a write statement: shows console lines at once on a terminal.
void end_statement_output(Connection& c);

// The next input record of a connection (the console's output flushed first).
// Throws end_of_file at the end.
std::string_view next_input_record(Connection& c);
void skip_input_record(Connection& c);

// Closes every unit ignoring failures (the report is on its way already).
void close_all_units_quietly();
// Closes every unit; a failure ends the program with the report.
void close_all_units();

// A file name less its leading and trailing blanks.
std::string_view trim_name(std::string_view name);

}  // namespace textio::detail
