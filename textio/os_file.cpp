#include "textio/os_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace textio::os {

namespace {
int sys_open(int directory, const char* path, int flags, mode_t mode) {
  return ::openat(directory, path, flags, mode);
}
int sys_rename(int directory, const char* from, const char* to, unsigned flags) {
  return ::renameat2(directory, from, directory, to, flags);
}

// Runs `call` until it is not interrupted; 0, or -errno.
template <typename Call>
int retried(Call call) {
  for (;;) {
    if (call() == 0) return 0;
    if (errno != EINTR) return -errno;
  }
}
}  // namespace

Hooks system_hooks() {
  return Hooks{sys_open, ::read, ::pread, ::write, ::pwrite, ::close, sys_rename, ::fstat};
}

Hooks hooks = system_hooks();

int open_file(const char* path, int flags, mode_t mode) {
  return open_file_at(AT_FDCWD, path, flags, mode);
}

int open_file_at(int directory, const char* name, int flags, mode_t mode) {
  for (;;) {
    int fd = hooks.open(directory, name, flags | O_CLOEXEC, mode);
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

std::int64_t read_at(int fd, char* buffer, std::int64_t size, std::int64_t offset) {
  std::int64_t got = 0;
  while (got < size) {
    const ssize_t n = hooks.pread(fd, buffer + got, static_cast<std::size_t>(size - got),
                                  static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -errno;
    if (n == 0) break;
    got += n;
  }
  return got;
}

namespace {

// Hands over all of `data` through `put` (one write call, given the bytes
// written so far), retrying on EINTR and short writes; 0, or -errno.
template <typename Put>
int put_all(const char* data, std::size_t count, Put put) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t put_now = put(data + done, count - done, done);
    if (put_now < 0) {
      if (errno == EINTR) continue;
      return -errno;
    }
    if (put_now == 0) return -EIO;  // subtle: a write that makes no progress would loop forever
    done += static_cast<std::size_t>(put_now);
  }
  return 0;
}

}  // namespace

int write_all(int fd, const char* data, std::size_t count) {
  return put_all(data, count, [fd](const char* from, std::size_t size, std::size_t) {
    return hooks.write(fd, from, size);
  });
}

int write_all_at(int fd, const char* data, std::size_t count, std::int64_t offset) {
  return put_all(data, count, [fd, offset](const char* from, std::size_t size, std::size_t done) {
    return hooks.pwrite(fd, from, size,
                        static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
  });
}

int cut(int fd, std::int64_t size) {
  return retried([&] { return ::ftruncate(fd, static_cast<off_t>(size)); });
}

int close_file(int fd) {
  // Subtle: close is not retried on EINTR; on Linux the descriptor is gone either way.
  if (hooks.close(fd) == 0) return 0;
  return errno == EINTR ? 0 : -errno;
}

int status(int fd, struct stat& info) { return hooks.fstat(fd, &info) == 0 ? 0 : -errno; }

bool is_regular(int fd) {
  struct stat info {};
  return status(fd, info) == 0 && S_ISREG(info.st_mode);
}

int status_of(const std::string& path, struct stat& info) {
  return ::stat(path.c_str(), &info) == 0 ? 0 : -errno;
}

int open_directory_of(const std::string& name, int& directory, std::string& base) {
  std::string path = name;
  int at = AT_FDCWD;
  // As many links as the system itself follows in one name.
  for (int links = 0; links <= 40; ++links) {
    const std::size_t slash = path.rfind('/');
    const std::string head = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
    const std::string tail = slash == std::string::npos ? path : path.substr(slash + 1);
    const int next = open_file_at(at, head.c_str(), O_PATH | O_DIRECTORY);
    if (at != AT_FDCWD) close_file(at);
    if (next < 0) return next;
    at = next;
    char link[PATH_MAX];
    const ssize_t size = ::readlinkat(at, tail.c_str(), link, sizeof link);
    if (size < 0 && errno == EINVAL) {  // no link: the file itself
      directory = at;
      base = tail;
      return 0;
    }
    const int error = size < 0 ? -errno : size == sizeof link ? -ENAMETOOLONG : 0;
    if (error < 0) {
      close_file(at);
      return error;
    }
    // A relative link goes on from the directory that holds it.
    path.assign(link, static_cast<std::size_t>(size));
  }
  close_file(at);
  return -ELOOP;
}

int open_unnamed(int directory, mode_t mode) {
  // Linking an unnamed file in later goes through /proc; without it the file
  // could never be given its name.
  if (::access("/proc/self/fd", X_OK) != 0) return -EOPNOTSUPP;
  return open_file_at(directory, ".", O_TMPFILE | O_WRONLY, mode);
}

int link_unnamed(int fd, int directory, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return retried(
      [&] { return ::linkat(AT_FDCWD, self.c_str(), directory, name.c_str(), AT_SYMLINK_FOLLOW); });
}

void drop_cached(int fd) { ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED); }

void copy_owner_and_mode(int fd, int old_fd, const struct stat& old_file) {
  // The access ACL grants named users and groups what the permission bits
  // cannot; without it a user the old file let write would lose that. A new
  // file may have inherited one from the directory's default ACL, which the
  // old file did not have.
  static constexpr const char* kAccessAcl = "system.posix_acl_access";
  const ssize_t size = ::fgetxattr(old_fd, kAccessAcl, nullptr, 0);
  std::vector<char> acl(size > 0 ? static_cast<std::size_t>(size) : 0);
  if (size > 0 && ::fgetxattr(old_fd, kAccessAcl, acl.data(), acl.size()) == size) {
    ::fsetxattr(fd, kAccessAcl, acl.data(), acl.size(), 0);
  } else {
    ::fremovexattr(fd, kAccessAcl);
  }
  // After the ACL, so the bits are exactly the old ones whatever it changed.
  const mode_t bits = old_file.st_mode & 07777;
  ::fchmod(fd, bits);
  // Subtle: the owner last. Once the file is given away, only a process that
  // may act as any owner can still set its bits and ACL. A file that cannot
  // be given away keeps its maker as owner.
  if (::fchown(fd, old_file.st_uid, old_file.st_gid) != 0) return;
  // Giving a file away clears its set-user and set-group bits; put them back
  // where that is still allowed.
  if ((bits & (S_ISUID | S_ISGID)) != 0) ::fchmod(fd, bits);
}

int exchange(int directory, const std::string& a, const std::string& b) {
  return retried([&] { return hooks.rename(directory, a.c_str(), b.c_str(), RENAME_EXCHANGE); });
}

int rename_over(int directory, const std::string& from, const std::string& to) {
  return retried([&] { return hooks.rename(directory, from.c_str(), to.c_str(), 0); });
}

int remove(int directory, const std::string& name) {
  return retried([&] { return ::unlinkat(directory, name.c_str(), 0); });
}

std::size_t name_limit(int directory) {
  const long limit = ::fpathconf(directory, _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

std::vector<std::string> names_in(int directory, std::string_view prefix) {
  std::vector<std::string> names;
  // A descriptor of its own to read from: the directory's may be for names only.
  const int readable = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable < 0) return names;
  DIR* listing = ::fdopendir(readable);
  if (listing == nullptr) {
    ::close(readable);
    return names;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(prefix)) names.emplace_back(name);
  }
  ::closedir(listing);
  return names;
}

int open_regular_no_follow(int directory, const std::string& name) {
  // Subtle: for writing where allowed, since where locks stand in for
  // whole-file ones (NFS) only such a descriptor can take a lock that shuts
  // out every other; read only, it takes none and the file is left alone.
  int fd = open_file_at(directory, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK);
  if (fd == -EACCES || fd == -EPERM || fd == -EROFS) {
    fd = open_file_at(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  }
  if (fd < 0) return fd;
  if (!is_regular(fd)) {
    close_file(fd);
    return -EINVAL;
  }
  return fd;
}

bool names_file(int directory, const std::string& name, int fd) {
  struct stat named {};
  struct stat opened {};
  return ::fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         status(fd, opened) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

namespace {

// True when the file system reports the attribute (a STATX_ATTR_ bit) and the
// file has it.
bool has_attribute(int fd, std::uint64_t attribute) {
  struct statx info {};
  return ::statx(fd, "", AT_EMPTY_PATH, 0, &info) == 0 &&
         (info.stx_attributes_mask & attribute) != 0 && (info.stx_attributes & attribute) != 0;
}

}  // namespace

bool is_mount_root(int fd) { return has_attribute(fd, STATX_ATTR_MOUNT_ROOT); }

bool is_append_only(int directory) { return has_attribute(directory, STATX_ATTR_APPEND); }

void hold(int fd) {
  // Never waits: a sweeper that looks at the file lets go of it at once.
  retried([&] { return ::flock(fd, LOCK_SH | LOCK_NB); });
}

bool take_if_unheld(int fd) {
  return retried([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0;
}

int process_id() { return static_cast<int>(::getpid()); }

bool process_alive(int pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH); }

unsigned effective_user() { return static_cast<unsigned>(::geteuid()); }

namespace {

// True when the process's user namespace maps `id` (`map` is /proc/self/uid_map
// or gid_map). In the system's own namespace, one range of every id, all are.
// Elsewhere a file whose owner the namespace does not map shows the overflow
// id (65534 as a rule, read from `overflow`) instead, which the namespace may
// well map to someone else: that id is taken for an unmapped one.
bool id_mapped(const char* map, const char* overflow, unsigned id) {
  unsigned long long inside = 1, outside = 1, count = 0;
  if (FILE* ranges = std::fopen(map, "re")) {
    const int read = std::fscanf(ranges, "%llu %llu %llu", &inside, &outside, &count);
    std::fclose(ranges);
    if (read == 3 && inside == 0 && outside == 0 && count == 4294967295ULL) return true;
  } else {
    return true;  // no namespaces here
  }
  unsigned overflow_id = 65534;
  if (FILE* value = std::fopen(overflow, "re")) {
    if (std::fscanf(value, "%u", &overflow_id) != 1) overflow_id = 65534;
    std::fclose(value);
  }
  return id != overflow_id;
}

}  // namespace

bool user_mapped(unsigned user) {
  return id_mapped("/proc/self/uid_map", "/proc/sys/kernel/overflowuid", user);
}

bool group_mapped(unsigned group) {
  return id_mapped("/proc/self/gid_map", "/proc/sys/kernel/overflowgid", group);
}

bool acts_as_any_owner() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, sets) != 0) return ::geteuid() == 0;
  return (sets[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

void on_ending_signals(void (*handler)(int signal_number)) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old_action {};
    if (::sigaction(signal_number, nullptr, &old_action) != 0) continue;
    if (old_action.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
}

void resend_unhandled(int signal_number) {
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void remove_in_handler(int directory, const char* name) { ::unlinkat(directory, name, 0); }

const char* message(int error) { return std::strerror(error); }

}  // namespace textio::os
