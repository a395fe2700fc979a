// Runs of six-column integer fields that need no conversion: a field that is
// exactly what the I6 edit writes for the value it reads from it is copied
// as it stands. Year records hold millions of them; the test takes a table
// look-up per field rather than a branch per character.
#pragma once

#include <cstddef>
#include <cstdint>

namespace textio {

// True when each of the `count` six-column fields from `text` is in written
// form (see in_written_form in int_field.h) with a value from `min` to `max`.
// Safe from any thread.
bool i6_fields_in_written_form(const char* text, std::size_t count, std::int64_t min,
                               std::int64_t max);

}  // namespace textio
