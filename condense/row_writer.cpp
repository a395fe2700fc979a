#include "condense/row_writer.h"

#include <algorithm>

#include "textio/int_field.h"

namespace condense {

namespace {

// About a megabyte of text per write: few system calls, little memory.
constexpr std::size_t kRowsPerBlock = 288;
constexpr std::size_t kRowRecordBytes = kRowValues * 5 + 1;

}  // namespace

RowWriter::RowWriter(textio::UnitOutput output) : output_(output) {}

RowWriter::~RowWriter() { stop_thread(); }

void RowWriter::stop_thread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void RowWriter::put(std::span<const std::int32_t, kRowValues> row) {
  filling_.insert(filling_.end(), row.begin(), row.end());
  if (filling_.size() == kRowsPerBlock * kRowValues) send_block();
}

void RowWriter::wait_until_idle(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !block_sent_; });
  if (error_ != 0) {
    const int error = error_;
    lock.unlock();
    output_->report(error);
  }
}

void RowWriter::send_block() {
  // The writing thread starts with the first whole block: a file of fewer
  // rows is written by the calling thread at the flush.
  if (!thread_.joinable()) thread_ = std::thread(&RowWriter::write_blocks, this);
  std::unique_lock lock(mutex_);
  wait_until_idle(lock);
  filling_.swap(sent_);
  filling_.clear();
  block_sent_ = true;
  lock.unlock();
  changed_.notify_all();
}

void RowWriter::flush() {
  if (!output_) return;
  if (!thread_.joinable()) {
    const int error = filling_.empty() ? 0 : write_block(filling_);
    filling_.clear();
    if (error != 0) output_->report(error);
    return;
  }
  if (!filling_.empty()) send_block();
  std::unique_lock lock(mutex_);
  wait_until_idle(lock);
}

void RowWriter::close() {
  if (!output_) return;
  flush();
  stop_thread();
  output_.reset();
}

void RowWriter::write_blocks() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return block_sent_ || closing_; });
    if (!block_sent_) return;
    lock.unlock();
    // After a failure nothing more is written; the reading side reports it.
    const int error = error_ == 0 ? write_block(sent_) : error_;
    lock.lock();
    error_ = error;
    block_sent_ = false;
    changed_.notify_all();
  }
}

int RowWriter::write_block(std::span<const std::int32_t> rows) {
  const std::size_t count = rows.size() / kRowValues;
  text_.resize(std::max(text_.size(), count * kRowRecordBytes));
  for (std::size_t row = 0; row < count; ++row) {
    char* record = text_.data() + row * kRowRecordBytes;
    textio::lay_out_i5_run(rows.subspan(row * kRowValues, kRowValues), record);
    record[kRowRecordBytes - 1] = '\n';
  }
  return output_->append(text_.data(), count * kRowRecordBytes);
}

}  // namespace condense
