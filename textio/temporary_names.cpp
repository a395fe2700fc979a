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
  int directory = -1;
  char name[PATH_MAX];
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

// Seconds after which an empty hidden file may be a leftover.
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

HiddenNames::HiddenNames(int directory, std::string_view target) : directory_(directory) {
  // Subtle: capped so that a name always fits a signal handler's slot.
  const std::size_t limit = std::min<std::size_t>(os::name_limit(directory), PATH_MAX - 1);
  if (limit <= kAddedRoom) return;
  std::size_t kept = std::min(target.size(), limit - kAddedRoom);
  // Subtle: a name cut inside a character is refused where names are kept
  // as UTF-8.
  while (kept > 0 && kept < target.size() &&
         (static_cast<unsigned char>(target[kept]) & 0xC0) == 0x80) {
    --kept;
  }
  prefix_ += '.';
  prefix_ += target.substr(0, kept);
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
  return prefix_ + made;
}

void HiddenNames::remove_leftovers() const {
  if (!fit()) return;
  for (const std::string& name : os::names_in(directory_, prefix_)) {
    const int maker = maker_of(std::string_view(name).substr(prefix_.size()));
    // Subtle: the process number alone could be another namespace's or a
    // new process's; the lock alone misses the moment between making a
    // named new file and holding it. A leftover's maker is gone by both.
    if (maker == 0 || os::process_alive(maker)) continue;
    const int fd = os::open_regular_no_follow(directory_, name);
    if (fd < 0) continue;
    // That moment only ever holds an empty file: a run writes only once it
    // holds its file. So a file with anything in it is a leftover now,
    // whatever its age, and an empty one made moments ago is left to a
    // later run.
    struct stat found {};
    if (os::status(fd, found) == 0 &&
        (found.st_size > 0 || std::time(nullptr) - found.st_mtime > kSettled) &&
        os::take_if_unheld(fd) && os::names_file(directory_, name, fd)) {
      os::remove(directory_, name);
    }
    os::close_file(fd);
  }
}

int remember_temporary(int directory, const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  install_handlers();
  for (int i = 0; i < kSlots; ++i) {
    int expected = 0;
    // Claimed with a marker first, so a handler never sees a half-copied name.
    if (!slots[i].owner.compare_exchange_strong(expected, -1)) continue;
    slots[i].directory = directory;
    std::memcpy(slots[i].name, name.c_str(), name.size() + 1);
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
      os::remove_in_handler(slot.directory, slot.name);
      slot.owner.store(0);
    }
  }
}

}  // namespace textio::detail
