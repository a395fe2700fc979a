// Threads kept for a run of parallel passes: a reader that goes through a
// large file in many short passes would otherwise start and end its threads
// hundreds of times. Each pass shares its items among the threads as
// parallel_for does, the calling thread taking part as worker 0. Between
// passes the threads yield for a short while before they sleep.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace textio {

class WorkerPool {
 public:
  // Starts workers - 1 threads (fewer if the system refuses more).
  explicit WorkerPool(unsigned workers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned workers() const { return static_cast<unsigned>(threads_.size()) + 1; }

  // body(worker, item) once for every item from 0 to count - 1; returns when
  // every item is done. One pass at a time: call it from one thread.
  void run(std::size_t count, const std::function<void(unsigned, std::size_t)>& body);

 private:
  void serve(unsigned worker);
  void take_items(unsigned worker);

  std::mutex mutex_;
  std::condition_variable start_;
  std::condition_variable done_;
  // Set under the mutex before a pass is announced; read by the threads of it.
  const std::function<void(unsigned, std::size_t)>* body_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::uint64_t> pass_{0};  // passes started
  std::atomic<unsigned> busy_{0};       // threads still in the current pass
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace textio
