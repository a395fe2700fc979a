// Ends the run with the I/O error report for a failure that the operating
// system reported to the condenser's own file access (the fast row copy).
#pragma once

#include <string_view>

namespace condense {

// `statement` is "READ", "WRITE", "OPEN" or "CLOSE"; `error` an errno value.
[[noreturn]] void fail_on_system_error(std::string_view statement, int unit, int error);

}  // namespace condense
