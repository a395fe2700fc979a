// Parsed formats kept for reuse must behave as a format read afresh at every
// statement: a text that changes in the same storage is read anew, a bad
// format fails every time, the literals stay right after the caller's text is
// gone, and threads writing at once each get their own formats.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "textio/format_cache.h"
#include "textio/io_error.h"
#include "textio/textio.h"
#include "textio_test_support.h"

namespace {

using textio_test::formatted;
using Int = std::int64_t;

TEST(FormatCache, TextChangedInTheSameStorageIsReadAnew) {
  // As a run-time format whose count and literal are rewritten in place
  // between statements.
  std::string format = "(     i3,'<a>')";
  const char* storage = format.data();
  EXPECT_EQ(formatted(format, {Int{1}, Int{2}}), "  1<a>\n  2<a>\n");
  format[5] = '2';
  format[format.find('a')] = 'b';
  ASSERT_EQ(format.data(), storage);
  EXPECT_EQ(formatted(format, {Int{1}, Int{2}}), "  1  2<b>\n");
}

TEST(FormatCache, LiteralsOutliveTheCallersText) {
  {
    std::string gone = "(1x,'kept ''literal''',i2)";
    EXPECT_EQ(formatted(gone, {Int{7}}), " kept 'literal' 7\n");
    gone.assign(gone.size(), '#');  // the first statement's storage is overwritten
  }
  const std::string again = "(1x,'kept ''literal''',i2)";
  EXPECT_EQ(formatted(again, {Int{8}}), " kept 'literal' 8\n");
}

TEST(FormatCache, BadFormatFailsEveryTime) {
  for (int round = 0; round < 3; ++round) {
    textio_test::CaptureSink sink;
    const textio::OutItem items[] = {Int{1}};
    try {
      textio::detail::formatted_write(sink, "(1x,'x',0i5)", items);
      ADD_FAILURE() << "round " << round << " did not fail";
    } catch (const textio::detail::IoFailure& failure) {
      EXPECT_EQ(failure.reason, textio::detail::Reason::illegal_repeat_count);
    }
    EXPECT_EQ(sink.text(), "");
    EXPECT_EQ(formatted("(1x,'x',1i5)", {Int{1}}), " x    1\n");
  }
}

TEST(FormatCache, MoreFormatsThanItKeeps) {
  // Every format twice, far more of them than one thread keeps, in an order
  // that makes the cache start afresh between the two uses of some.
  const int count = static_cast<int>(textio::detail::kCachedFormats) * 3 + 5;
  for (int pass = 0; pass < 2; ++pass) {
    for (int n = 1; n <= count; ++n) {
      const std::string format =
          "('n=" + std::to_string(n) + "',i" + std::to_string(n % 9 + 1) + ")";
      std::string expected = "n=" + std::to_string(n);
      expected += std::string(static_cast<std::size_t>(n % 9), ' ') + "5\n";
      ASSERT_EQ(formatted(format, {Int{5}}), expected) << "pass " << pass << ", format " << format;
    }
  }
}

TEST(FormatCache, ThreadsWritingAtOnceKeepTheirOwn) {
  // Each thread alternates formats of its own and one they share; every
  // record must come out as written alone.
  constexpr int kThreads = 8;
  std::vector<std::string> failures(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      const std::string own =
          "(1x,'thread " + std::to_string(t) + "',i" + std::to_string(t + 2) + ")";
      const std::string want_own = " thread " + std::to_string(t) +
                                   std::string(static_cast<std::size_t>(t + 1), ' ') + "4\n";
      for (int n = 0; n < 2000; ++n) {
        const std::string shared = formatted("(1x,i4,2f8.2)", {Int{n % 10}, 1.5f, -2.25f});
        if (shared != "    " + std::to_string(n % 10) + "    1.50   -2.25\n") failures[t] = shared;
        const std::string mine = formatted(own, {Int{4}});
        if (mine != want_own) failures[t] = mine;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], "") << "thread " << t;
}

}  // namespace
