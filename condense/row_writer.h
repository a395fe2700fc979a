// Writes row records of the condensed file ("(720i5)": 720 five-character
// fields and a line end), exactly the bytes the text layer writes, without the
// general format engine: rows are collected in blocks, and a second thread lays
// each block out and writes it in one piece while the next block is read.
// Rows are put, flushed and closed from one thread, the one that runs the
// statements; the writing thread only appends to the unit's output.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "condense/file_summary.h"
#include "textio/unit_file.h"

namespace condense {

class RowWriter {
 public:
  // Writes to the unit's output.
  explicit RowWriter(textio::UnitOutput output);
  RowWriter(const RowWriter&) = delete;
  RowWriter& operator=(const RowWriter&) = delete;
  ~RowWriter();

  void put(std::span<const std::int32_t, kRowValues> row);

  // Returns once every row put is in the unit's output. A failed write ends
  // the run with the report.
  void flush();

  // Flushes and stops the writing thread; the unit stays connected.
  void close();

 private:
  void send_block();
  void wait_until_idle(std::unique_lock<std::mutex>& lock);
  void stop_thread();
  void write_blocks();  // the writing thread
  int write_block(std::span<const std::int32_t> rows);

  std::optional<textio::UnitOutput> output_;
  std::vector<char> text_;  // the writing thread's own, once it runs
  std::vector<std::int32_t> filling_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::int32_t> sent_;  // guarded: handed to the writing thread
  bool block_sent_ = false;
  bool closing_ = false;
  int error_ = 0;  // the first failed write's errno
  std::thread thread_;
};

}  // namespace condense
