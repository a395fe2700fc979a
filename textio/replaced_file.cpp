#include "textio/replaced_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "textio/os_file.h"
#include "textio/temporary_names.h"

namespace textio::detail {

namespace {

// Seconds after which the system has written a changed file out by itself.
constexpr std::time_t kWrittenOutAfter = 30;

}  // namespace

int ReplacedFile::open(int fd, const std::string& name) {
  old_fd_ = fd;
  fd_ = fd;
  way_ = Way::direct;
  if (int error = os::status(fd, old_); error < 0) return error;
  if (!S_ISREG(old_.st_mode)) return 0;
  if (int error = os::open_directory_of(name, directory_, target_); error < 0) return error;
  hidden_ = HiddenNames(directory_, target_);
  hidden_.remove_leftovers();
  const int made = make_new_file(old_.st_mode & 0777);
  if (made == -EACCES || made == -EPERM || made == -ENAMETOOLONG) {
    // The file itself was opened for writing: it may be written in place.
    discard();
    way_ = Way::in_place;
    fd_ = old_fd_;
    return 0;
  }
  if (made < 0) {
    discard();
    return made;
  }
  way_ = Way::replaced;
  fd_ = made;
  os::copy_owner_and_mode(fd_, old_fd_, old_);
  // The old contents are on their way out: their pages in memory can serve
  // the new file's at once instead of memory the system must find afresh.
  // Subtle: only once the system has written them out by itself (after half
  // a minute); asking earlier would make it write a file about to be removed.
  if (std::time(nullptr) - old_.st_mtime > kWrittenOutAfter) os::drop_cached(old_fd_);
  return 0;
}

int ReplacedFile::make_new_file(mode_t mode) {
  if (!rename_allowed()) return -EPERM;
  if (!hidden_.fit()) return -ENAMETOOLONG;
  int made = os::open_unnamed(directory_, mode);
  // Where the file system has no unnamed files, or something forbids them, a
  // named one may still be made. Subtle: open for reading too, since where
  // locks stand in for whole-file ones (NFS) a shared lock needs that.
  if (made < 0) {
    made = name_new_file([&](const std::string& temporary) {
      return os::open_file_at(directory_, temporary.c_str(), O_RDWR | O_CREAT | O_EXCL, mode);
    });
  }
  // Held while this run lives, so that no other run takes it for a leftover.
  if (made >= 0) os::hold(made);
  return made;
}

bool ReplacedFile::rename_allowed() const {
  if (os::is_mount_root(old_fd_) || os::is_append_only(directory_)) return false;
  // A name that no longer stands for the opened file has nothing to be put
  // in place of.
  if (!os::names_file(directory_, target_, old_fd_)) return false;
  // In a sticky directory (/tmp, say) only the file's owner, the directory's
  // owner and a process that may act as any owner may rename over a file.
  struct stat directory {};
  if (os::status(directory_, directory) < 0) return true;
  if ((directory.st_mode & S_ISVTX) == 0) return true;
  const unsigned user = os::effective_user();
  const auto runners = [&](unsigned owner) { return owner == user && os::user_mapped(owner); };
  return runners(old_.st_uid) || runners(directory.st_uid) ||
         (os::acts_as_any_owner() && os::user_mapped(old_.st_uid) && os::group_mapped(old_.st_gid));
}

template <typename Make>
int ReplacedFile::name_new_file(Make make) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = hidden_.fresh();
    if (name.empty()) return -ENAMETOOLONG;
    // Registered before it exists, so no moment passes with it unguarded.
    slot_ = remember_temporary(directory_, name);
    const int made = make(name);
    if (made >= 0) {
      temporary_ = name;
      return made;
    }
    forget_temporary(slot_);
    slot_ = -1;
    if (made != -EEXIST) return made;
  }
  return -EEXIST;
}

int ReplacedFile::keep_start(std::int64_t kept) {
  char buffer[1 << 16];
  for (std::int64_t at = 0; at < kept;) {
    const std::int64_t want = std::min<std::int64_t>(kept - at, sizeof buffer);
    const std::int64_t got = os::read_at(old_fd_, buffer, want, at);
    if (got < 0) return static_cast<int>(got);
    if (got == 0) break;
    if (int error = os::write_all(fd_, buffer, static_cast<std::size_t>(got)); error < 0) {
      return error;
    }
    at += got;
  }
  return 0;
}

int ReplacedFile::write_in_place(const char* data, std::size_t size, std::int64_t kept) {
  const bool first = !written_;
  // The records read before the first write are in the file already.
  if (first) end_ = kept;
  if (int error = os::write_all_at(fd_, data, size, end_); error < 0) return error;
  end_ += static_cast<std::int64_t>(size);
  // The old contents after the first records go; later records follow them.
  return first ? os::cut(fd_, end_) : 0;
}

int ReplacedFile::write(const char* data, std::size_t size, std::int64_t kept) {
  if (failed_) return -EIO;
  int error = 0;
  switch (way_) {
    case Way::direct:
      error = os::write_all(fd_, data, size);
      break;
    case Way::replaced:
      if (!written_ && kept > 0) error = keep_start(kept);
      if (error == 0) error = os::write_all(fd_, data, size);
      break;
    case Way::in_place:
      error = write_in_place(data, size, kept);
      break;
  }
  written_ = true;
  if (error < 0) failed_ = true;
  return error;
}

int ReplacedFile::finish() {
  int error = 0;
  if (way_ == Way::replaced && written_ && !failed_) error = put_in_place();
  discard();
  return error;
}

int ReplacedFile::put_in_place() {
  if (temporary_.empty()) {
    // The unnamed file gets a name beside the target first: a rename needs one.
    const int linked = name_new_file(
        [&](const std::string& name) { return os::link_unnamed(fd_, directory_, name); });
    if (linked < 0) return linked;
  }
  // Subtle: swapping the names and then removing the old file, rather than
  // renaming over it, spares ext4 from pushing the whole new file to disk
  // inside the rename.
  int error = os::exchange(directory_, temporary_, target_);
  if (error == 0) {
    os::remove(directory_, temporary_);  // now the old file
  } else {
    error = os::rename_over(directory_, temporary_, target_);
    if (error < 0) os::remove(directory_, temporary_);
  }
  forget_temporary(slot_);
  slot_ = -1;
  temporary_.clear();
  return error;
}

void ReplacedFile::discard() {
  if (way_ == Way::replaced && fd_ >= 0) os::close_file(fd_);
  if (!temporary_.empty()) os::remove(directory_, temporary_);
  // Before the directory goes: a signal handler may still use the slot.
  forget_temporary(slot_);
  slot_ = -1;
  temporary_.clear();
  target_.clear();
  hidden_ = HiddenNames();
  if (directory_ >= 0) os::close_file(directory_);
  directory_ = -1;
  fd_ = -1;
  way_ = Way::direct;
}

}  // namespace textio::detail
