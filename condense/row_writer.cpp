#include "condense/row_writer.h"

#include <cstring>

#include "textio/int_field.h"

namespace condense {

namespace {

// About a megabyte of text per write: few system calls, little memory.
constexpr std::size_t kRowsPerBlock = 288;
constexpr std::size_t kRowRecordBytes = kRowValues * 5 + 1;

}  // namespace

RowWriter::RowWriter(textio::UnitOutput output) : output_(output) {
  filling_.resize(kRowsPerBlock * kRowValues);
  sent_.resize(kRowsPerBlock * kRowValues);
  text_.resize(kRowsPerBlock * kRowRecordBytes);
  thread_ = std::thread(&RowWriter::write_blocks, this);
}

RowWriter::~RowWriter() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
}

void RowWriter::put(std::span<const std::int32_t, kRowValues> row) {
  std::memcpy(filling_.data() + filled_values_, row.data(), row.size_bytes());
  filled_values_ += kRowValues;
  if (filled_values_ == filling_.size()) send_block();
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
  std::unique_lock lock(mutex_);
  wait_until_idle(lock);
  filling_.swap(sent_);
  sent_values_ = filled_values_;
  filled_values_ = 0;
  block_sent_ = true;
  lock.unlock();
  changed_.notify_all();
}

void RowWriter::flush() {
  if (!output_) return;
  if (filled_values_ > 0) send_block();
  std::unique_lock lock(mutex_);
  wait_until_idle(lock);
}

void RowWriter::close() {
  if (!output_) return;
  flush();
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  thread_.join();
  output_.reset();
}

void RowWriter::write_blocks() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return block_sent_ || closing_; });
    if (!block_sent_) return;
    lock.unlock();
    // After a failure nothing more is written; the reading side reports it.
    const int error = error_ == 0 ? write_block({sent_.data(), sent_values_}) : error_;
    lock.lock();
    error_ = error;
    block_sent_ = false;
    changed_.notify_all();
  }
}

int RowWriter::write_block(std::span<const std::int32_t> rows) {
  std::size_t length = 0;
  for (std::size_t row = 0; row < rows.size(); row += kRowValues) {
    textio::lay_out_i5_run(rows.subspan(row, kRowValues), text_.data() + length);
    length += kRowRecordBytes;
    text_[length - 1] = '\n';
  }
  return output_->append(text_.data(), length);
}

}  // namespace condense
