// Writes row records of the condensed file ("(720i5)": 720 five-character
// fields and a line end) straight into a large buffer and the file, without
// the general format engine. Exactly the bytes the text layer writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "condense/file_summary.h"

namespace condense {

inline constexpr std::size_t kRowRecordBytes = kRowValues * 5 + 1;

// Lays one row record out at `out` (kRowRecordBytes characters).
void format_row(std::span<const std::int32_t, kRowValues> row, char* out);

class RowWriter {
 public:
  RowWriter() = default;
  RowWriter(const RowWriter&) = delete;
  RowWriter& operator=(const RowWriter&) = delete;
  ~RowWriter();

  // Connects to an existing file without emptying it; false when that fails.
  bool open(const std::string& name);

  void put(std::span<const std::int32_t, kRowValues> row);

  // Sends the buffered rows. The first rows sent replace the old contents; a
  // file that never gets a row keeps them. A failed write ends the run with
  // the report.
  void flush();

  // Flushes and releases the file; a failure ends the run with the report.
  void close();

 private:
  int fd_ = -1;
  bool replaced_ = false;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace condense
