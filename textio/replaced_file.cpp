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

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside `target` that no other run picks: hidden, with the process
// and a counter in it.
std::string fresh_name(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const auto clock =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::size_t slash = target.rfind('/');
  return target.substr(0, slash + 1) + "." + target.substr(slash + 1) + "." +
         std::to_string(os::process_id()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(clock % 1000000007ULL) + ".tmp";
}

}  // namespace

int ReplacedFile::open(int fd, const std::string& name) {
  old_fd_ = fd;
  fd_ = fd;
  if (int error = os::status(fd, old_); error < 0) return error;
  if (!S_ISREG(old_.st_mode)) return 0;  // written directly
  if (int error = os::resolve(name, target_); error < 0) return error;
  // The old contents are on their way out: their pages in memory can serve
  // the new file's at once instead of memory the system must find afresh.
  // Subtle: only once the system has written them out by itself (after half
  // a minute); asking earlier would make it write a file about to be removed.
  if (std::time(nullptr) - old_.st_mtime > kWrittenOutAfter) os::drop_cached(old_fd_);
  const mode_t mode = old_.st_mode & 0777;
  int made = os::open_unnamed(directory_of(target_), mode);
  if (made == -EOPNOTSUPP || made == -EISDIR || made == -EINVAL) {
    made = name_new_file([&](const std::string& temporary) {
      return os::open_file(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
    });
  }
  if (made < 0) {
    target_.clear();
    fd_ = -1;
    return made;
  }
  fd_ = made;
  os::copy_owner_and_mode(fd_, old_);
  return 0;
}

template <typename Make>
int ReplacedFile::name_new_file(Make make) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = fresh_name(target_);
    // Registered before it exists, so no moment passes with it unguarded.
    slot_ = remember_temporary(name);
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
  if (temporary_.empty()) {
    // The unnamed file gets a name beside the target first: a rename needs one.
    const int linked =
        name_new_file([&](const std::string& name) { return os::link_unnamed(fd_, name); });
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
