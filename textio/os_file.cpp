#include "textio/os_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace textio::os {

namespace {
int sys_open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
}  // namespace

Hooks system_hooks() { return Hooks{sys_open, ::read, ::write, ::ftruncate, ::close}; }

Hooks hooks = system_hooks();

int open_file(const char* path, int flags, mode_t mode) {
  for (;;) {
    int fd = hooks.open(path, flags | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EINTR) return -errno;
  }
}

ssize_t read_some(int fd, char* buffer, std::size_t count) {
  for (;;) {
    ssize_t got = hooks.read(fd, buffer, count);
    if (got >= 0) return got;
    if (errno != EINTR) return -errno;
  }
}

int write_all(int fd, const char* data, std::size_t count) {
  while (count > 0) {
    ssize_t put = hooks.write(fd, data, count);
    if (put < 0) {
      if (errno == EINTR) continue;
      return -errno;
    }
    if (put == 0) return -EIO;  // subtle: a write that makes no progress would loop forever
    data += put;
    count -= static_cast<std::size_t>(put);
  }
  return 0;
}

int truncate_at(int fd, off_t length) {
  for (;;) {
    if (hooks.ftruncate(fd, length) == 0) return 0;
    if (errno != EINTR) return -errno;
  }
}

int close_file(int fd) {
  // Subtle: close is not retried on EINTR; on Linux the descriptor is gone either way.
  if (hooks.close(fd) == 0) return 0;
  return errno == EINTR ? 0 : -errno;
}

bool is_regular(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

const char* message(int error) { return std::strerror(error); }

}  // namespace textio::os
