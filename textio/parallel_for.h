// Shares a run of independent items among the cores: body(worker, item) runs
// once for every item from 0 to count - 1, on up to `workers` threads whose
// numbers run from 0 to workers - 1 (0 is the calling thread). Returns when
// every item is done.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace textio {

// Asked once: the system reads a file to count the cores. Safe from any thread.
inline unsigned worker_count() {
  static const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  return workers;
}

template <typename Body>
void parallel_for(unsigned workers, std::size_t count, Body body) {
  std::atomic<std::size_t> next{0};
  auto work = [&](unsigned worker) {
    for (std::size_t item = next++; item < count; item = next++) body(worker, item);
  };
  std::vector<std::jthread> threads;
  const unsigned wanted = static_cast<unsigned>(std::min<std::size_t>(workers, count));
  for (unsigned worker = 1; worker < wanted; ++worker) {
    try {
      threads.emplace_back(work, worker);
    } catch (...) {
      break;  // fewer threads share the same items
    }
  }
  work(0);
}  // the threads are joined here

}  // namespace textio
