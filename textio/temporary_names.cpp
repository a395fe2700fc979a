#include "textio/temporary_names.h"

#include <limits.h>

#include <atomic>
#include <cstring>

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

}  // namespace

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
