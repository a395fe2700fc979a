#include "condense/row_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "condense/system_failure.h"
#include "condense/units.h"

namespace condense {

namespace {

// About a megabyte of rows per write: few system calls, little memory.
constexpr std::size_t kRowsPerWrite = 288;

// One "i5" field: right-aligned digits, a minus sign before a negative value,
// five asterisks for what does not fit.
void format_i5(std::int32_t value, char* field) {
  if (value < -9999 || value > 99999) {
    std::memcpy(field, "*****", 5);
    return;
  }
  std::memcpy(field, "     ", 5);
  std::uint32_t magnitude = value < 0 ? static_cast<std::uint32_t>(-value) : value;
  char* digit = field + 5;
  do {
    *--digit = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--digit = '-';
}

}  // namespace

void format_row(std::span<const std::int32_t, kRowValues> row, char* out) {
  for (const std::int32_t value : row) {
    format_i5(value, out);
    out += 5;
  }
  *out = '\n';
}

RowWriter::~RowWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool RowWriter::open(const std::string& name) {
  fd_ = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  replaced_ = false;
  used_ = 0;
  buffer_.resize(kRowsPerWrite * kRowRecordBytes);
  return true;
}

void RowWriter::put(std::span<const std::int32_t, kRowValues> row) {
  if (used_ + kRowRecordBytes > buffer_.size()) flush();
  format_row(row, buffer_.data() + used_);
  used_ += kRowRecordBytes;
}

void RowWriter::flush() {
  if (used_ == 0) return;
  if (!replaced_) {
    // The old contents go only now that there is a row to replace them with.
    // Devices such as a terminal cannot be cut and need not be.
    struct stat status {};
    if (::fstat(fd_, &status) != 0) fail_on_system_error("WRITE", kCondensedUnit, errno);
    if (S_ISREG(status.st_mode) && ::ftruncate(fd_, 0) != 0) {
      fail_on_system_error("WRITE", kCondensedUnit, errno);
    }
    replaced_ = true;
  }
  const char* next = buffer_.data();
  std::size_t left = used_;
  while (left > 0) {
    const ssize_t written = ::write(fd_, next, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      fail_on_system_error("WRITE", kCondensedUnit, errno);
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  used_ = 0;
}

void RowWriter::close() {
  if (fd_ < 0) return;
  flush();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) fail_on_system_error("CLOSE", kCondensedUnit, errno);
}

}  // namespace condense
