#include "textio/worker_pool.h"

namespace textio {

namespace {

// A pass follows the last within microseconds while a reader goes through a
// file: threads wait this many yields for it before they sleep, since waking
// a sleeping thread costs more than a short pass.
constexpr int kYieldsBeforeSleep = 200;

template <typename Ready>
bool yield_until(Ready ready) {
  for (int n = 0; n < kYieldsBeforeSleep; ++n) {
    if (ready()) return true;
    std::this_thread::yield();
  }
  return ready();
}

}  // namespace

WorkerPool::WorkerPool(unsigned workers) {
  for (unsigned worker = 1; worker < workers; ++worker) {
    try {
      threads_.emplace_back([this, worker] { serve(worker); });
    } catch (...) {
      break;  // fewer threads share the same items
    }
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  start_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::take_items(unsigned worker) {
  for (std::size_t item = next_++; item < count_; item = next_++) (*body_)(worker, item);
}

void WorkerPool::run(std::size_t count, const std::function<void(unsigned, std::size_t)>& body) {
  if (count == 0) return;
  {
    std::lock_guard lock(mutex_);
    body_ = &body;
    count_ = count;
    next_ = 0;
    busy_ = static_cast<unsigned>(threads_.size());
    ++pass_;
  }
  start_.notify_all();
  take_items(0);
  if (!yield_until([this] { return busy_ == 0; })) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
  }
}

void WorkerPool::serve(unsigned worker) {
  std::uint64_t seen = 0;
  for (;;) {
    if (!yield_until([&] { return pass_ != seen; })) {
      std::unique_lock lock(mutex_);
      start_.wait(lock, [&] { return stopping_ || pass_ != seen; });
      if (stopping_) return;
    }
    seen = pass_;
    take_items(worker);
    // Subtle: the lock is taken after the count drops, so that the caller,
    // which tests the count under the lock, cannot miss the notification.
    if (--busy_ == 0) {
      std::lock_guard lock(mutex_);
      done_.notify_one();
    }
  }
}

}  // namespace textio
