#include "textio/temporary_names.h"

#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

#include "textio/os_file.h"

namespace textio::detail {

namespace {

// A handler may run on any thread at any moment, so the names live in fixed
// storage that is never freed: a slot is in use while its owner is set.
struct Slot {
  std::atomic<int> owner{0};  // a process id; -1 while the name is copied in
  char path[PATH_MAX];
};

constexpr int kSlots = 16;
Slot slots[kSlots];

void remove_and_end(int signal_number) {
  remove_temporaries();
  os::resend_unhandled(signal_number);
}

void install_handlers() {
  static std::atomic<bool> installed{false};
  if (!installed.exchange(true)) os::on_ending_signals(remove_and_end);
}

// What a hidden name adds to the target's name: the leading dot, then ".",
// the process, "-", a counter, "-", a clock reading (ten digits each at most)
// and ".tmp".
constexpr std::size_t kAddedRoom = 1 + 1 + 10 + 1 + 10 + 1 + 10 + 4;

// Seconds after which a hidden file that nobody wrote to may be a leftover.
constexpr std::time_t kSettled = 60;

// The process that made a hidden name, from what follows the prefix
// ("<process>-<counter>-<clock>.tmp"); 0 when it is no such name.
int maker_of(std::string_view rest) {
  int pid = 0;
  const char* end = rest.data() + rest.size();
  auto [at, error] = std::from_chars(rest.data(), end, pid);
  if (error != std::errc() || pid <= 0) return 0;
  for (int dash = 0; dash < 2; ++dash) {
    if (at == end || *at != '-') return 0;
    unsigned long long number = 0;
    auto [next, bad] = std::from_chars(at + 1, end, number);
    if (bad != std::errc()) return 0;
    at = next;
  }
  return std::string_view(at, static_cast<std::size_t>(end - at)) == ".tmp" ? pid : 0;
}

}  // namespace

HiddenNames::HiddenNames(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  directory_ = slash == 0 ? "/" : target.substr(0, slash);
  const std::size_t limit = os::name_limit(directory_);
  if (limit <= kAddedRoom) return;
  const std::string_view name = std::string_view(target).substr(slash + 1);
  std::size_t kept = std::min(name.size(), limit - kAddedRoom);
  // Subtle: a name cut inside a character is refused where names are kept
  // as UTF-8.
  while (kept > 0 && kept < name.size() &&
         (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) {
    --kept;
  }
  if (directory_.size() + 1 + (kept + 2) + kAddedRoom >= PATH_MAX) return;
  prefix_ += '.';
  prefix_ += name.substr(0, kept);
  prefix_ += '.';
}

std::string HiddenNames::fresh() const {
  if (!fit()) return {};
  static std::atomic<unsigned> counter{0};
  const auto clock =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  char made[48];
  std::snprintf(made, sizeof made, "%d-%u-%llu.tmp", os::process_id(), counter++,
                clock % 1000000007ULL);
  std::string name = directory_;
  name += '/';
  name += prefix_;
  name += made;
  return name;
}

void HiddenNames::remove_leftovers() const {
  if (!fit()) return;
  for (const std::string& name : os::names_in(directory_, prefix_)) {
    const int maker = maker_of(std::string_view(name).substr(prefix_.size()));
    // Subtle: the process number alone could be another namespace's or a
    // new process's; the lock alone misses the moment between making a
    // named new file and holding it. A leftover's maker is gone by both,
    // and a file written moments ago is left to a later run.
    if (maker == 0 || os::process_alive(maker)) continue;
    const std::string path = directory_ + "/" + name;
    const int fd = os::open_regular_no_follow(path);
    if (fd < 0) continue;
    struct stat found {};
    if (os::status(fd, found) == 0 && std::time(nullptr) - found.st_mtime > kSettled &&
        os::take_if_unheld(fd) && os::names_file(path, fd)) {
      os::remove(path);
    }
    os::close_file(fd);
  }
}

int remember_temporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  install_handlers();
  for (int i = 0; i < kSlots; ++i) {
    int expected = 0;
    // Claimed with a marker first, so a handler never sees a half-copied name.
    if (!slots[i].owner.compare_exchange_strong(expected, -1)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].owner.store(os::process_id());
    return i;
  }
  return -1;
}

void forget_temporary(int slot) {
  if (slot >= 0 && slot < kSlots) slots[slot].owner.store(0);
}

void remove_temporaries() {
  const int self = os::process_id();
  for (Slot& slot : slots) {
    if (slot.owner.load() == self) {
      os::remove_in_handler(slot.path);
      slot.owner.store(0);
    }
  }
}

}  // namespace textio::detail
