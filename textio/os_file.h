// The thin seam between the layer and the operating system. Every call retries
// on EINTR; write_all loops on short writes. Each returns 0 (or a count) on
// success and the errno value, negated, on failure, so callers never read errno
// after something else may have changed it.
//
// Tests replace `hooks` to inject failures such as ENOSPC or EACCES.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace textio::os {

struct Hooks {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buffer, std::size_t count);
  ssize_t (*write)(int fd, const void* buffer, std::size_t count);
  int (*ftruncate)(int fd, off_t length);
  int (*close)(int fd);
};

// The real system calls; tests may swap single members and restore them.
extern Hooks hooks;
Hooks system_hooks();

// Returns the descriptor, or -errno.
int open_file(const char* path, int flags, mode_t mode = 0666);
// Returns the count read (0 at the end of the file), or -errno.
ssize_t read_some(int fd, char* buffer, std::size_t count);
// Returns 0, or -errno.
int write_all(int fd, const char* data, std::size_t count);
int truncate_at(int fd, off_t length);
int close_file(int fd);
// True when the descriptor is a regular file (only those are cut).
bool is_regular(int fd);
// The system's message for an errno value.
const char* message(int error);

}  // namespace textio::os
