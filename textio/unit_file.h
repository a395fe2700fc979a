// A unit's file for a reader that takes the records in its own way, by byte
// position and from several threads at once: the descriptor and the offset at
// which the unit's next record begins. The unit itself does not move; what the
// reader does not take, a statement on the unit still reads from there.
#pragma once

#include <cstdint>
#include <optional>

namespace textio {

struct UnitFile {
  int fd = -1;
  std::int64_t next_record = 0;
};

// Nothing for the console or a unit that is not connected.
std::optional<UnitFile> unit_file(int unit);

// Reads up to `size` bytes of `fd` at `offset`, from any thread; fewer only at
// the end of the file. -1 when the file cannot be read there.
std::int64_t read_at(int fd, char* buffer, std::int64_t size, std::int64_t offset);

}  // namespace textio
