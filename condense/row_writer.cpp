#include "condense/row_writer.h"


#include <cstring>

#include "condense/units.h"
#include "textio/io_error.h"

namespace condense {

namespace {

// About a megabyte of text per write: few system calls, little memory.
constexpr std::size_t kRowsPerBlock = 288;

// One "i5" field of a value that fits it: right-aligned digits, a minus sign
// before a negative value.
void lay_out_field(std::int32_t value, char* field) {
  std::memcpy(field, "     ", 5);
  std::uint32_t magnitude = value < 0 ? static_cast<std::uint32_t>(-value) : value;
  char* digit = field + 5;
  do {
    *--digit = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--digit = '-';
}

// Every field that fits, laid out once: a row is then copies of table entries.
constexpr std::int32_t kSmallestFitting = -9999;
constexpr std::int32_t kLargestFitting = 99999;

const std::vector<char>& fitting_fields() {
  static const std::vector<char> fields = [] {
    std::vector<char> table(static_cast<std::size_t>(kLargestFitting - kSmallestFitting + 1) * 5);
    for (std::int32_t value = kSmallestFitting; value <= kLargestFitting; ++value) {
      lay_out_field(value, table.data() + static_cast<std::size_t>(value - kSmallestFitting) * 5);
    }
    return table;
  }();
  return fields;
}

}  // namespace

void format_row(std::span<const std::int32_t, kRowValues> row, char* out) {
  const char* fields = fitting_fields().data();
  for (const std::int32_t value : row) {
    if (value < kSmallestFitting || value > kLargestFitting) {
      std::memcpy(out, "*****", 5);  // too wide for its field
    } else {
      std::memcpy(out, fields + static_cast<std::size_t>(value - kSmallestFitting) * 5, 5);
    }
    out += 5;
  }
  *out = '\n';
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

void RowWriter::open(textio::UnitOutput output) {
  output_ = output;
  filling_.resize(kRowsPerBlock * kRowValues);
  sent_.resize(kRowsPerBlock * kRowValues);
  text_.resize(kRowsPerBlock * kRowRecordBytes);
  thread_ = std::thread(&RowWriter::write_blocks, this);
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
    textio::detail::report({textio::detail::Reason::system, error},
                           textio::detail::Statement::write, kCondensedUnit);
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
    format_row(std::span<const std::int32_t, kRowValues>(rows.data() + row, kRowValues),
               text_.data() + length);
    length += kRowRecordBytes;
  }
  return output_->append(text_.data(), length);
}

}  // namespace condense
