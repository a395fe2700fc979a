// Failures of statements, one text per reason, and the report that ends the
// program when a statement names no branch for its failure.
#pragma once

#include <string_view>

#include "textio/internal_only.h"

namespace textio::detail {

enum class Reason {
  illegal_character,       // a numeric field or value holding other characters
  end_of_file,             // a read needs a record that is not there
  record_too_long,         // an internal write longer than its variable
  illegal_repeat_count,    // a count outside 1 to 32767, or r* of zero or too large
  bad_file_specification,  // a blank file name
  format_syntax,           // a format text that cannot be read
  no_data_descriptor,      // values left but the format has nothing to take them
  item_type_mismatch,      // e.g. an I edit for a character variable
  integer_overflow,        // an integer too large for its variable
  unit_not_connected,      // a statement on a unit nobody opened
  same_file,               // a file opened for writing that another unit reads
  system,                  // the operating system failed; the text is its own
};

enum class Statement { open, close, inquire, read, write };

// What travels from the point of failure to the statement boundary.
struct IoFailure {
  Reason reason;
  int error = 0;  // errno for Reason::system
};

[[noreturn]] inline void fail(Reason reason) { throw IoFailure{reason, 0}; }
[[noreturn]] inline void fail_system(int error) { throw IoFailure{Reason::system, error}; }

// The reason's line of the report (for Reason::system the system's message).
std::string_view reason_text(const IoFailure& failure);

// Ends the process with `status` (the stop and the report come here last).
// Fuzz targets set a hook that throws instead, so that one process can run the
// failure paths again and again; the programs never set one. A hook that
// returns is ignored and the process ends all the same.
using EndHook = void (*)(int status);
void set_end_hook(EndHook hook);
[[noreturn]] void end_program(int status);

// Closes every unit, writes the three report lines to the error output and
// exits with status -1 (255).
[[noreturn]] void report(const IoFailure& failure, Statement statement, int unit);

}  // namespace textio::detail
