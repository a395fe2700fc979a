// The statistics behind the per-cell F-test. Expected values are exact single-
// precision results (nine digits round-trip a float): a right-hand side worked
// out in float instead of double, or a fused multiply-add, moves the last bits.
#include "stats/stats.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "textio/textio.h"
#include "textio_test_support.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Equal as stored floats, NaN matching NaN.
void expect_same(float want, float got, const std::string& what) {
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << what << ": got " << got;
  } else {
    EXPECT_EQ(want, got) << what;
  }
}

// Stored integers scaled by 0.1 as the grid path scales them: one rounding of
// the double-precision product.
std::vector<float> in_tenths(const std::vector<int>& stored) {
  std::vector<float> values;
  for (const int value : stored) values.push_back(stats::single(double(value) * double{0.1f}));
  return values;
}

// `count` tenths spread so that every rounding of the sums shows in the last bits.
std::vector<float> spread_tenths(int count, int step, int modulus, int offset) {
  std::vector<int> stored;
  for (int i = 0; i < count; ++i) stored.push_back((i * step) % modulus - offset);
  return in_tenths(stored);
}

struct FtestCase {
  const char* name;
  std::vector<float> data1, data2;
  float F, PROB;
  std::int32_t N1, N2;  // adjusted sizes handed back
};

TEST(Ftest, ResultsAndAdjustedSizes) {
  const FtestCase cases[] = {
      // Pooled kurtosis below 3: adjusted sizes 4 and 4 from samples of 4.
      {"worked example", {1, 2, 3, 4}, {1, 3, 5, 7}, 4.0f, 0.284757018f, 4, 4},
      // The first variance larger: its size gives the numerator degrees of freedom.
      {"first larger", {1, 3, 5, 7, 9}, {1, 2, 3, 4, 5, 6}, 2.85714293f, 0.23359628f, 6, 7},
      // A peaked pooled distribution shrinks both sizes, down to the least, 2.
      {"peaked", {0, 0, 0, 0, 0, 0, 0, 10}, {1, 2, 1, 2, 1, 2}, 41.6666641f, 0.195693776f, 2, 2},
      {"tenths", spread_tenths(60, 37, 101, 50), spread_tenths(72, 53, 89, 30), 1.28319132f,
       0.123714983f, 139, 168},
      // Two values always adjust to 2: one degree of freedom.
      {"two values", {1, 2}, {1, 2, 3, 4, 5}, 5.0f, 0.653143167f, 2, 6},
      {"equal variances", {1, 2, 3}, {11, 12, 13}, 1.0f, 1.0f, 3, 3},
      // Degenerate samples: special values, never a trap.
      {"first empty", {}, {1, 2, 3}, kNaN, kNaN, 2, 2},
      {"second empty", {1, 2, 3}, {}, kNaN, kNaN, 2, 2},
      {"first single", {4}, {1, 2, 3}, kNaN, kNaN, 2, 2},
      {"second single", {1, 2, 3}, {4}, kNaN, kNaN, 2, 2},
      {"both without spread", {5, 5, 5}, {2, 2}, kNaN, kNaN, 2, 2},
      {"first without spread", {5, 5, 5}, {1, 2, 3}, kInf, 0.0f, 2, 2},
      {"second without spread", {1, 2, 3}, {5, 5, 5}, kInf, 0.0f, 2, 2},
  };
  for (const FtestCase& c : cases) {
    std::int32_t N1 = static_cast<std::int32_t>(c.data1.size());
    std::int32_t N2 = static_cast<std::int32_t>(c.data2.size());
    float F = -1.0f, PROB = -1.0f;
    stats::ftest(c.data1, N1, c.data2, N2, F, PROB);
    expect_same(c.F, F, std::string(c.name) + " F");
    expect_same(c.PROB, PROB, std::string(c.name) + " PROB");
    EXPECT_EQ(c.N1, N1) << c.name;
    EXPECT_EQ(c.N2, N2) << c.name;
  }
}

TEST(Ftest, LeavesTheSamplesAlone) {
  const std::vector<float> data1 = {1, 2, 3, 4}, data2 = {1, 3, 5, 7};
  std::vector<float> copy1 = data1, copy2 = data2;
  std::int32_t N1 = 4, N2 = 4;
  float F = 0.0f, PROB = 0.0f;
  stats::ftest(copy1, N1, copy2, N2, F, PROB);
  EXPECT_EQ(data1, copy1);
  EXPECT_EQ(data2, copy2);
}

TEST(Avevar, MeanAndVariance) {
  struct {
    const char* name;
    std::vector<float> data;
    std::int32_t N;
    float AVE, VAR;
  } const cases[] = {
      {"whole numbers", {1, 3, 5, 7}, 4, 4.0f, 6.66666651f},
      {"only the first N count", {1, 3, 5, 7}, 2, 2.0f, 2.0f},
      // Each square rounded to float before it is added would give 321.299622.
      {"tenths", in_tenths({-86, -204, 199, -271, 99, 143, -298, 156, -28, -66, -196}), 11,
       -5.01818132f, 321.299652f},
  };
  for (const auto& c : cases) {
    float AVE = 0.0f, VAR = 0.0f;
    stats::avevar(c.data, c.N, AVE, VAR);
    EXPECT_EQ(c.AVE, AVE) << c.name;
    EXPECT_EQ(c.VAR, VAR) << c.name;
  }
}

// The running sum is rounded to single precision after every addition, so a long
// run of 0.1 leaves a mean a little off and a variance a little below zero.
TEST(Avevar, LongRunOfTenthsGivesANegativeVariance) {
  for (const std::size_t size : {std::size_t{1200}, std::size_t{1716}}) {
    const std::vector<float> data(size, 0.1f);
    float AVE = 0.0f, VAR = 0.0f;
    stats::avevar(data, static_cast<std::int32_t>(size), AVE, VAR);
    EXPECT_NE(0.1f, AVE) << size;
    EXPECT_LT(VAR, 0.0f) << size;
  }
}

TEST(IncompleteBeta, KnownValues) {
  struct {
    const char* name;
    float got, want;
  } const cases[] = {
      {"betai(1.5,1.5,0.2)", stats::betai(1.5f, 1.5f, 0.2f), 0.142378509f},
      // 0.4 is not below 3/7: through the symmetric branch.
      {"betai(2,3,0.4)", stats::betai(2.0f, 3.0f, 0.4f), 0.524800181f},
      {"betai(2,3,0)", stats::betai(2.0f, 3.0f, 0.0f), 0.0f},
      {"betai(2,3,1)", stats::betai(2.0f, 3.0f, 1.0f), 1.0f},
      {"gammln(0.5)", stats::gammln(0.5f), 0.572364926f},
      {"gammln(10)", stats::gammln(10.0f), 12.8018274f},
      {"betacf(1.5,1.5,0.2)", stats::betacf(1.5f, 1.5f, 0.2f), 1.3104353f},
      {"betacf(1000,1000,0.49995)", stats::betacf(1000.0f, 1000.0f, 0.49995f), 55.8574905f},
      // Needs more than 100 passes (it would settle at 386.534149): the value after
      // the 100th pass comes back, without a word.
      {"betacf(50000,50000,0.49995)", stats::betacf(50000.0f, 50000.0f, 0.49995f), 386.532806f},
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, c.got) << c.name;
}

// The console of this process: typed lines from `input`, shown lines to `shown`.
void console_on_files(const char* input, const char* shown) {
  const int in = ::open(input, O_RDONLY);
  const int out = ::open(shown, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0) std::_Exit(3);
}

// In the child process: three calls, then the next typed line, all checked there.
[[noreturn]] void run_bad_arguments(const std::string& input, const std::string& shown) {
  console_on_files(input.c_str(), shown.c_str());
  const float below = stats::betai(1.5f, 1.5f, -0.1f);
  const float unknown = stats::betai(1.5f, 1.5f, kNaN);
  const float above = stats::betai(1.5f, 1.5f, 1.5f);
  std::array<char, 8> next{};
  textio::read(textio::kConsole, "(a)", {std::span<char>(next)});
  const bool ok =
      std::isnan(below) && std::isnan(unknown) && std::isnan(above) &&
      std::string(next.data(), next.size()) == "third   " &&
      textio_test::read_file(shown) == " bad argument x in betai\n bad argument x in betai\n";
  if (!ok) std::fputs("prompts, typed lines or results not as expected\n", stderr);
  std::_Exit(ok ? 0 : 1);
}

// An X outside 0..1 shows the pause prompt, takes exactly one typed line and goes
// on to a NaN; a NaN X shows nothing and takes no line.
TEST(IncompleteBetaDeathTest, BadArgumentPausesOnceThenGivesNaN) {
  // Named by process, so that runs side by side never share the files.
  const std::string stem = ::testing::TempDir() + "betai_" + std::to_string(::getpid());
  const std::string input = stem + "_input.txt", shown = stem + "_shown.txt";
  textio_test::write_file(input, "first\nsecond\nthird\n");
  EXPECT_EXIT(run_bad_arguments(input, shown), ::testing::ExitedWithCode(0), "");
  std::remove(input.c_str());
  std::remove(shown.c_str());
}

}  // namespace
