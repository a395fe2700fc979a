// Writes row records of the condensed file ("(720i5)": 720 five-character
// fields and a line end), exactly the bytes the text layer writes, without the
// general format engine: rows are collected in blocks, and a second thread lays
// each block out and writes it in one piece while the next block is read.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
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

  // Returns once every row put is in the file. The first rows written replace
  // the old contents; a file that never gets a row keeps them. A failed write
  // ends the run with the report.
  void flush();

  // Flushes and releases the file; a failure ends the run with the report.
  void close();

 private:
  void send_block();
  void wait_until_idle(std::unique_lock<std::mutex>& lock);
  void write_blocks();  // the writing thread
  int write_block(std::span<const std::int32_t> rows);

  int fd_ = -1;
  bool replaced_ = false;   // the writing thread's own
  std::vector<char> text_;  // the writing thread's own
  std::vector<std::int32_t> filling_;
  std::size_t filled_values_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::int32_t> sent_;  // guarded: handed to the writing thread
  std::size_t sent_values_ = 0;
  bool block_sent_ = false;
  bool closing_ = false;
  int error_ = 0;  // the first failed write's errno
  std::thread thread_;
};

}  // namespace condense
