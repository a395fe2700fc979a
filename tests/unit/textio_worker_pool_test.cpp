// The kept worker threads: every pass runs each of its items exactly once,
// on a worker numbered within the pool, and returns only when all are done,
// pass after pass.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "textio/worker_pool.h"

namespace {

TEST(WorkerPool, EveryItemOnceInEveryPass) {
  for (const unsigned workers : {1u, 3u, 8u}) {
    textio::WorkerPool pool(workers);
    ASSERT_GE(pool.workers(), 1u);
    ASSERT_LE(pool.workers(), workers);
    for (const std::size_t count : {0u, 1u, 2u, 7u, 100u, 1000u}) {
      for (int pass = 0; pass < 20; ++pass) {
        std::vector<std::atomic<int>> runs(count);
        std::atomic<bool> bad_worker{false};
        pool.run(count, [&](unsigned worker, std::size_t item) {
          if (worker >= pool.workers()) bad_worker = true;
          ++runs[item];
        });
        // Every item done by the time the pass returns, and only once.
        for (std::size_t item = 0; item < count; ++item) {
          ASSERT_EQ(runs[item].load(), 1)
              << workers << " workers, " << count << " items, item " << item;
        }
        EXPECT_FALSE(bad_worker);
      }
    }
  }
}

TEST(WorkerPool, OneWorkerIsTheCallingThread) {
  textio::WorkerPool pool(1);
  const std::thread::id caller = std::this_thread::get_id();
  bool elsewhere = false;
  pool.run(50, [&](unsigned, std::size_t) { elsewhere |= std::this_thread::get_id() != caller; });
  EXPECT_FALSE(elsewhere);
}

}  // namespace
