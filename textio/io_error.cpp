/*
 * Turns an IoFailure into report text and ends the program. reason_text finds the reason in a
 * fixed table, or asks the operating system for Reason::system. report calls
 * close_all_units_quietly before building its lines. It then writes to descriptor 2 and exits
 * through end_program, which runs any hook from set_end_hook first.
 */
#include "textio/io_error.h"

#include <cstdlib>
#include <string>

#include "textio/os_file.h"
#include "textio/temporary_names.h"
#include "textio/textio.h"
#include "textio/units.h"

namespace textio::detail {

namespace {

struct ReasonText {
  Reason reason;
  std::string_view text;
};

// Searched in order; any reason without an entry here, other than system, yields "Unknown error".
constexpr ReasonText kReasonTexts[] = {
    {Reason::illegal_character, "Illegal character in numeric input"},
    {Reason::end_of_file, "Attempt to read past end of file"},
    {Reason::record_too_long, "Attempt to write a record longer than specified record length"},
    {Reason::illegal_repeat_count, "Illegal repeat count"},
    {Reason::bad_file_specification, "Bad file specification"},
    {Reason::format_syntax, "Syntax error in format"},
    {Reason::no_data_descriptor, "No data edit descriptor in format"},
    {Reason::item_type_mismatch, "Edit descriptor does not match the item type"},
    {Reason::integer_overflow, "Integer overflow while reading item"},
    {Reason::unit_not_connected, "Unit not connected"},
    {Reason::same_file, "File to be written is a file already open for reading"},
};

// Indexed by the Statement value, so its order must match the enum: open, close, inquire, read,
// write.
constexpr std::string_view kStatementNames[] = {"OPEN", "CLOSE", "INQUIRE", "READ", "WRITE"};

}  // namespace

std::string_view reason_text(const IoFailure& failure) {
  if (failure.reason == Reason::system) return os::message(failure.error);
  for (const ReasonText& entry : kReasonTexts) {
    if (entry.reason == failure.reason) return entry.text;
  }
  return "Unknown error";
}

void report(const IoFailure& failure, Statement statement, int unit) {
  // Subtle: closing may itself fail (a full disk while flushing); the first
  // failure is the one reported, and the exit status is -1 either way.
  close_all_units_quietly();

  std::string lines;
  lines += "? ";
  lines += failure.reason == Reason::system ? "System Error:" : "Runtime Error:";
  lines += "\n? ";
  lines += reason_text(failure);
  lines += "\n? ";
  lines += kStatementNames[static_cast<int>(statement)];
  lines += "(UNIT=";
  // kConsole prints "*", kInternal "INTERNAL", any other unit its number, giving e.g.
  // "WRITE(UNIT=7,...".
  if (unit == kConsole) {
    lines += "*";
  } else if (unit == kInternal) {
    lines += "INTERNAL";
  } else {
    lines += std::to_string(unit);
  }
  lines += ",...\n";
  os::write_all(2, lines.data(), lines.size());
  end_program(255);
}

namespace {
// One hook for the whole process; nullptr means none is set.
EndHook end_hook = nullptr;
}  // namespace

void set_end_hook(EndHook hook) { end_hook = hook; }

void end_program(int status) {
  // A hook that throws skips remove_temporaries and exit; one that returns falls through to them.
  if (end_hook != nullptr) end_hook(status);
  remove_temporaries();
  std::exit(status);
}

}  // namespace textio::detail
