#include "textio/temporary_names.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace textio::detail {

namespace {

// A handler may run on any thread at any moment, so the names live in fixed
// storage that is never freed: a slot is in use while its owner is set.
struct Slot {
  std::atomic<pid_t> owner{0};
  char path[PATH_MAX];
};

constexpr int kSlots = 16;
Slot slots[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void remove_and_end(int signal_number) {
  remove_temporaries();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void install_handlers() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  for (int signal_number : kSignals) {
    struct sigaction old_action {};
    if (::sigaction(signal_number, nullptr, &old_action) != 0) continue;
    if (old_action.sa_handler == SIG_IGN) continue;  // e.g. under nohup
    struct sigaction action {};
    action.sa_handler = remove_and_end;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

int remember_temporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  install_handlers();
  for (int i = 0; i < kSlots; ++i) {
    pid_t expected = 0;
    // Claimed with a marker first, so a handler never sees a half-copied name.
    if (!slots[i].owner.compare_exchange_strong(expected, -1)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].owner.store(::getpid());
    return i;
  }
  return -1;
}

void forget_temporary(int slot) {
  if (slot >= 0 && slot < kSlots) slots[slot].owner.store(0);
}

void remove_temporaries() {
  const pid_t self = ::getpid();
  for (Slot& slot : slots) {
    if (slot.owner.load() == self) {
      ::unlink(slot.path);
      slot.owner.store(0);
    }
  }
}

}  // namespace textio::detail
