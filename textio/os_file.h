// The thin seam between the layer and the operating system. Every call retries
// on EINTR; write_all loops on short writes. Each returns 0 (or a count) on
// success and the errno value, negated, on failure, so callers never read errno
// after something else may have changed it.
//
// Tests replace `hooks` to inject failures such as ENOSPC or EACCES.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textio/internal_only.h"

namespace textio::os {

struct Hooks {
  // As openat: `path` relative to the directory `directory` (or AT_FDCWD).
  int (*open)(int directory, const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buffer, std::size_t count);
  ssize_t (*pread)(int fd, void* buffer, std::size_t count, off_t offset);
  ssize_t (*write)(int fd, const void* buffer, std::size_t count);
  ssize_t (*pwrite)(int fd, const void* buffer, std::size_t count, off_t offset);
  int (*close)(int fd);
  // As renameat2, both names in the directory `directory`.
  int (*rename)(int directory, const char* from, const char* to, unsigned flags);
  int (*fstat)(int fd, struct stat* info);
};

// The real system calls; tests may swap single members and restore them.
extern Hooks hooks;
Hooks system_hooks();

// Returns the descriptor, or -errno.
int open_file(const char* path, int flags, mode_t mode = 0666);
// The same for `name` in the directory open on `directory`.
int open_file_at(int directory, const char* name, int flags, mode_t mode = 0666);
// Returns the count read (0 at the end of the file), or -errno.
ssize_t read_some(int fd, char* buffer, std::size_t count);
// Reads up to `size` bytes at `offset`, fewer only at the end of the file;
// the count, or -errno. Safe from any thread.
std::int64_t read_at(int fd, char* buffer, std::int64_t size, std::int64_t offset);
// Returns 0, or -errno.
int write_all(int fd, const char* data, std::size_t count);
// Writes all of `data` at `offset`, whatever the file position; 0, or -errno.
int write_all_at(int fd, const char* data, std::size_t count, std::int64_t offset);
// Cuts the file after its first `size` bytes; 0, or -errno.
int cut(int fd, std::int64_t size);
int close_file(int fd);
// 0, or -errno; `info` is filled on success.
int status(int fd, struct stat& info);
// True when the descriptor is a regular file.
bool is_regular(int fd);
// The file a name stands for (through symbolic links); 0, or -errno.
int status_of(const std::string& path, struct stat& info);

// --- Replacing a file (see replaced_file.h) ---
//
// The new file is made, named and put in place relative to a descriptor of its
// directory, so that only the names within it must fit the system's limits,
// however deep the directory lies.

// The directory holding the file that `name` stands for (through symbolic
// links), opened as a place to work in (O_PATH), and the file's name in it;
// 0, or -errno.
int open_directory_of(const std::string& name, int& directory, std::string& base);
// A new file without a name in the directory, for writing; -EOPNOTSUPP (or
// another -errno) where the file system has no such files.
int open_unnamed(int directory, mode_t mode);
// Gives an unnamed file the name `name` in the directory; it must not exist yet.
int link_unnamed(int fd, int directory, const std::string& name);
// Lets the system drop the file's cached pages (those not yet written are
// written first).
void drop_cached(int fd);
// Gives the new file what the old one (`old_fd`, described by `old_file`)
// granted: its access ACL (or none, whatever the directory's default ACL
// gave), exactly its permission bits, and its owner where allowed.
void copy_owner_and_mode(int fd, int old_fd, const struct stat& old_file);
// Swaps two names in the directory; -EINVAL (or -ENOSYS) where the file
// system cannot.
int exchange(int directory, const std::string& a, const std::string& b);
// Renames `from` over `to`, both in the directory.
int rename_over(int directory, const std::string& from, const std::string& to);
int remove(int directory, const std::string& name);
// The longest name a file may have in the directory.
std::size_t name_limit(int directory);
// The names in the directory that begin with `prefix`; none when it cannot be read.
std::vector<std::string> names_in(int directory, std::string_view prefix);
// Opens an existing regular file of the directory, for writing where allowed,
// without following a symbolic link or waiting on a FIFO; -errno otherwise.
int open_regular_no_follow(int directory, const std::string& name);
// True while `name` in the directory names the file open on `fd`.
bool names_file(int directory, const std::string& name, int fd);
// True when the file is the root of a mount of its own (a file bound into a
// container, say): no name can be renamed over it.
bool is_mount_root(int fd);
// True when the directory may only grow (the append-only attribute): it takes
// new names, but none may be renamed over or removed.
bool is_append_only(int directory);

// --- Locks held by a live process on its own files ---

// Marks the file as in use for as long as this process keeps `fd` open.
void hold(int fd);
// True when no process holds the file (the caller then holds it until it
// closes `fd`).
bool take_if_unheld(int fd);

// --- The process ---

int process_id();
// True when a process of that number is running (or cannot be told apart from one).
bool process_alive(int pid);
// The user whose permissions the process has.
unsigned effective_user();
// True when the process's user namespace maps the user (group) that a file's
// status shows as its owner (group): one it does not map is nobody's here.
bool user_mapped(unsigned user);
bool group_mapped(unsigned group);
// True when the process may act as the owner of files whose owner and group
// its namespace maps (CAP_FOWNER), as it must to rename over another user's
// file in a sticky directory: being user 0 is not enough where that
// capability was dropped.
bool acts_as_any_owner();
bool is_terminal(int fd);
// Has `handler` run on SIGINT, SIGTERM and SIGHUP, except where the signal is
// ignored (under nohup, say).
void on_ending_signals(void (*handler)(int signal_number));
// From a handler: sends `signal_number` again with its default action, which
// ends the process as if nothing had handled it once the handler returns.
void resend_unhandled(int signal_number);
// Removes a name from inside a signal handler (async-signal-safe; no hooks).
void remove_in_handler(int directory, const char* name);

// The system's message for an errno value.
const char* message(int error);

}  // namespace textio::os
