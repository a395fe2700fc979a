// The last step of a grid-path search: every kept land cell of the region goes
// to the series, cell-list and console, then the search summary.
#include <array>
#include <cstdint>

#include "extract/stages.h"
#include "extract/thinning_count.h"
#include "textio/textio.h"

namespace terravex {

namespace {

constexpr int kSeries = 14;
constexpr int kCellList = 15;
constexpr int kFtest = 16;
constexpr std::int16_t kMissing = -999;

std::int64_t as_item(std::int32_t value) { return static_cast<std::int64_t>(value); }

void write_cell(State& s, int J, int K, bool second_run) {
  // A cell without data in the first January of the span is taken for ocean.
  if (s.IDATA.at(1, 1, J, K) == kMissing) return;

  if (s.FOK) ftest_cell(s, J, K);
  const float lon = s.INDXLON[static_cast<std::size_t>(K - 1)];
  const float lat = s.INDXLAT[static_cast<std::size_t>(J - 1)];
  const std::string_view dattype = s.DATTYPE;
  const std::string_view title = s.TITLE;

  textio::write(kSeries, "(1x,2f9.3,4x,3a)",
                {lon, lat, dattype, title, std::string_view(s.RFMT)});
  if (second_run) {
    textio::write(kCellList, "(1x,2f9.3,4x,2a)", {lon, lat, dattype, title});
  } else {
    textio::write(kCellList, "(1x,2f9.3,4x,a,3x,a)", {lon, lat, dattype, title});
  }
  ++s.NUMGRID;
  textio::write(textio::kConsole, "(2x,i6,2f10.3,3x,a,3x,a)",
                {as_item(s.NUMGRID), lon, lat, dattype, title});

  std::array<std::int16_t, 12> months{};
  for (int I = 1; I <= s.YRNUM; ++I) {
    for (int P = 1; P <= 12; ++P) months[static_cast<std::size_t>(P - 1)] = s.IDATA.at(I, P, J, K);
    textio::write(kSeries, "(1x,i4,12i6)",
                  {as_item(s.YRMIN + I - 1), std::span<const std::int16_t>(months)});
  }
}

// Visits first, first + step, ... up to last; the pass count is fixed first, so
// a huge step never runs the counter past the end of its type.
template <typename Visit>
void every_step(std::int32_t first, std::int32_t last, std::int32_t step, Visit visit) {
  const std::int64_t passes = integer_passes(first, last, step);
  for (std::int64_t n = 0; n < passes; ++n)
    visit(static_cast<int>(first + n * static_cast<std::int64_t>(step)));
}

}  // namespace

void cell_output(State& s) {
  textio::write(textio::kConsole, "(/2x,'Saving Cell data : ',i4,' - ',i4)",
                {as_item(s.YRMIN), as_item(s.YRMAX)});
  textio::write(textio::kConsole, "(2x,'   #    longitude latitude   dattype       title')");
  textio::write_free(kCellList,
                     {std::string_view("#   Lon.     Lat.      "), std::string_view(s.OUTFL)});

  every_step(s.LTSKP1, s.LTSKP2, s.STEP, [&](int J) {
    every_step(s.LNSKP1, s.LNSKP2, s.STEP, [&](int K) { write_cell(s, J, K, false); });
    if (s.SPLIT)
      every_step(s.LNSKP3, s.LNSKP4, s.STEP, [&](int K) { write_cell(s, J, K, true); });
  });

  textio::write(textio::kConsole, "(//1x,'PROGRAM TERMINATING NORMALLY')");
  textio::write(textio::kConsole, "(1x,i10,' Grids Defined')", {as_item(s.NCELL)});
  textio::write(textio::kConsole, "(1x,i10,' Grids Selected and Saved')", {as_item(s.NUMGRID)});
  textio::write(textio::kConsole, "(1x,'Output is in file ',a)", {std::string_view(s.OUTFL)});

  textio::close(kSeries);
  textio::close(kCellList);
  if (s.FOK) textio::close(kFtest);
}

}  // namespace terravex
