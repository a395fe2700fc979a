// The F-test of a search: the offer with its cutoff year and the F-test output
// file, and the step that tests one land cell's values before the cutoff year
// against those from it on.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "extract/stages.h"
#include "extract/units.h"
#include "stats/stats.h"
#include "textio/textio.h"

namespace terravex {

namespace {

using textio::kConsole;

// Room for every month of the largest time span.
constexpr std::size_t kSampleSize = GridStore::kMaxYears * GridStore::kMonths;

std::int64_t as_item(std::int32_t value) { return value; }

// A cutoff year the samples can use: from YRMIN (empty first sample) to YRMAX + 1
// (empty second sample). Outside it a sample would read years that were never
// loaded, or more values than it holds.
bool cutoff_in_range(const State& s, std::int32_t year) {
  return year >= s.YRMIN && year <= s.YRMAX + 1;
}

void ask_cutoff_year(State& s) {
  for (;;) {
    textio::write(kConsole, "(/1x,'Enter cutoff year for Ftest. The value must be')");
    textio::write(kConsole, "(1x,' between ',i4,'-',i4,' ==> ',$)",
                  {as_item(s.YRMIN), as_item(s.YRMAX)});
    textio::read_free(kConsole, {&s.IFYR});
    if (cutoff_in_range(s, s.IFYR)) return;
    textio::write(kConsole, "(/8x,'*WARNING* Cutoff year must be >= ',i4,' and <= ',i4)",
                  {as_item(s.YRMIN), as_item(s.YRMAX + 1)});
  }
}

// The values of year indices first..last of cell (J, K), January to December,
// scaled by MULT, without the missing ones; returns one past the last position
// filled (1-based, as the counts are kept).
std::int32_t build_sample(const State& s, int J, int K, int first, int last,
                          std::array<float, kSampleSize>& sample) {
  std::int32_t next = 1;
  for (int I = first; I <= last; ++I) {
    for (int P = 1; P <= 12; ++P) {
      const std::int16_t stored = s.IDATA.at(I, P, J, K);
      if (stored == GridStore::kMissing) continue;
      sample[static_cast<std::size_t>(next - 1)] = stats::single(double(stored) * double{s.MULT});
      ++next;
    }
  }
  return next;
}

// The two periods compared, after `heading`; the file's heading is a comment
// line. subtle: the first period ends with the cutoff year, while the first
// sample stops the year before it. Earlier F-test files carry this heading, so
// it stays as it is.
void write_periods(int unit, std::string_view heading, const State& s) {
  const std::int64_t cutoff = s.YRMIN + s.IFSTP;
  textio::write_free(
      unit, {heading, as_item(s.YRMIN), std::string_view("-"), cutoff, std::string_view(" "),
             cutoff + 1, std::string_view("-"), as_item(s.YRMAX)});
}

}  // namespace

void ftest_offer(State& s) {
  textio::write(kConsole, "(/1x,'OK, You may now (finally) opt to test the within grid')");
  textio::write(kConsole, "(1x,'variance for equality. To do this you must enter a year')");
  textio::write(kConsole, "(1x,'at which you feel the variance in the grid values may change.')");
  textio::write(kConsole, "(/1x,'Perform Ftest of Vairance? [T]rue or [F]alse ==> ',$)");
  textio::read_free(kConsole, {&s.FOK});
  if (!s.FOK) return;

  ask_cutoff_year(s);
  s.IFSTP = s.IFYR - s.YRMIN;

  s.OUTFL3 = output_name(s.INFL, ".ftst");
  textio::open_unknown(kFtestUnit, s.OUTFL3);

  write_periods(kConsole, "Ftest Comparison of Variance: ", s);
  write_periods(kFtestUnit, "# Ftest Comparison of Variance: ", s);
  textio::write_free(kFtestUnit, {std::string_view("# Lon.      Lat.     f      prob")});
}

void ftest_cell(State& s, int J, int K) {
  std::array<float, kSampleSize> DATA1;
  std::array<float, kSampleSize> DATA2;
  const std::int32_t N1 = build_sample(s, J, K, 1, s.IFSTP, DATA1);
  const std::int32_t N2 = build_sample(s, J, K, s.IFSTP + 1, s.YRNUM, DATA2);

  // ftest hands back adjusted sizes in its count arguments: pass copies.
  std::int32_t count1 = N1 - 1;
  std::int32_t count2 = N2 - 1;
  float F = 0.0f;
  float PROB = 0.0f;
  stats::ftest(DATA1, count1, DATA2, count2, F, PROB);

  const bool ISNAN = std::isnan(F);  // an infinite F is no NaN
  if (ISNAN) {
    textio::write(kConsole, "(4x,'*** Ftest Nan computed ***')");
    return;
  }
  // A negative F (a variance rounded below zero) is no NaN: its line is written.
  textio::write_free(kFtestUnit, {s.INDXLON[static_cast<std::size_t>(K - 1)],
                                  s.INDXLAT[static_cast<std::size_t>(J - 1)], F, PROB});
}

}  // namespace terravex
