#include "textio/replaced_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>

#include "textio/os_file.h"
#include "textio/temporary_names.h"

namespace textio::detail {

namespace {

// Seconds after which the system has written a changed file out by itself.
constexpr std::time_t kWrittenOutAfter = 30;

// A name beside the target that no other run picks: hidden, with the process
// and a counter in it.
std::string fresh_name(const std::string& directory, const std::string& base) {
  static std::atomic<unsigned> counter{0};
  const auto clock =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  return directory + "/." + base + "." + std::to_string(os::process_id()) + "-" +
         std::to_string(counter++) + "-" + std::to_string(clock % 1000000007ULL) + ".tmp";
}

}  // namespace

int ReplacedFile::open(int fd, const std::string& name) {
  old_fd_ = fd;
  fd_ = fd;
  if (int error = os::status(fd, old_); error < 0) return error;
  if (!S_ISREG(old_.st_mode)) return 0;  // written directly
  std::string resolved;
  if (int error = os::resolve(name, resolved); error < 0) return error;
  const std::size_t slash = resolved.rfind('/');
  const std::string directory = slash == 0 ? "/" : resolved.substr(0, slash);
  const std::string base = resolved.substr(slash + 1);
  target_ = resolved;
  // The old contents are on their way out: their pages in memory can serve
  // the new file's at once instead of memory the system must find afresh.
  // Subtle: only once the system has written them out by itself (after half
  // a minute); asking earlier would make it write a file about to be removed.
  if (std::time(nullptr) - old_.st_mtime > kWrittenOutAfter) os::drop_cached(old_fd_);
  int made = os::open_unnamed(directory, old_.st_mode & 0777);
  if (made == -EOPNOTSUPP || made == -EISDIR || made == -EINVAL) return make_named(directory, base);
  if (made < 0) {
    target_.clear();
    fd_ = -1;
    return made;
  }
  fd_ = made;
  os::copy_owner_and_mode(fd_, old_);
  return 0;
}

int ReplacedFile::make_named(const std::string& directory, const std::string& base) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = fresh_name(directory, base);
    // Registered before it exists, so no moment passes with it unguarded.
    slot_ = remember_temporary(name);
    const int made = os::open_file(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, old_.st_mode & 0777);
    if (made >= 0) {
      fd_ = made;
      temporary_ = name;
      os::copy_owner_and_mode(fd_, old_);
      return 0;
    }
    forget_temporary(slot_);
    slot_ = -1;
    if (made != -EEXIST) {
      target_.clear();
      fd_ = -1;
      return made;
    }
  }
  target_.clear();
  fd_ = -1;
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

int ReplacedFile::write(const char* data, std::size_t size, std::int64_t kept) {
  if (failed_) return -EIO;
  int error = 0;
  if (!written_ && replacing() && kept > 0) error = keep_start(kept);
  written_ = true;
  if (error == 0) error = os::write_all(fd_, data, size);
  if (error < 0) failed_ = true;
  return error;
}

int ReplacedFile::finish() {
  if (!replacing()) return 0;
  if (!written_ || failed_) {
    discard();
    return 0;
  }
  const int error = put_in_place();
  discard();
  return error;
}

int ReplacedFile::put_in_place() {
  const std::size_t slash = target_.rfind('/');
  const std::string directory = slash == 0 ? "/" : target_.substr(0, slash);
  if (temporary_.empty()) {
    // The unnamed file gets a name beside the target first: a rename needs one.
    int linked = -EEXIST;
    for (int attempt = 0; attempt < 100 && linked == -EEXIST; ++attempt) {
      temporary_ = fresh_name(directory, target_.substr(slash + 1));
      slot_ = remember_temporary(temporary_);
      linked = os::link_unnamed(fd_, temporary_);
      if (linked < 0) {
        forget_temporary(slot_);
        slot_ = -1;
        temporary_.clear();
      }
    }
    if (linked < 0) return linked;
  }
  // Subtle: swapping the names and then removing the old file, rather than
  // renaming over it, spares ext4 from pushing the whole new file to disk
  // inside the rename.
  int error = os::exchange(temporary_, target_);
  if (error == 0) {
    os::remove(temporary_);  // now the old file
  } else {
    error = os::rename_over(temporary_, target_);
    if (error < 0) os::remove(temporary_);
  }
  forget_temporary(slot_);
  slot_ = -1;
  temporary_.clear();
  return error;
}

void ReplacedFile::discard() {
  if (replacing() && fd_ >= 0) os::close_file(fd_);
  if (!temporary_.empty()) os::remove(temporary_);
  forget_temporary(slot_);
  slot_ = -1;
  temporary_.clear();
  target_.clear();
  fd_ = -1;
}

}  // namespace textio::detail
