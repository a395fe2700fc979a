// The last step of a grid-path search: every kept land cell of the region goes
// to the series, cell-list and console, then the search summary.
#include <array>
#include <cstdint>
#include <vector>

#include "extract/stages.h"
#include "extract/thinning_count.h"
#include "extract/units.h"
#include "textio/parallel_for.h"
#include "textio/record_block.h"
#include "textio/textio.h"

namespace terravex {

namespace {

// Cells whose series are made together, on every core, before they are written.
constexpr std::size_t kBatch = 1024;

std::int64_t as_item(std::int32_t value) { return static_cast<std::int64_t>(value); }

// A cell the loop visits, and whether it lies in the second run.
struct Cell {
  int J, K;
  bool second_run;
};

// A cell without data in the first January of the span is taken for ocean.
bool is_ocean(const State& s, const Cell& c) {
  return s.IDATA.at(1, 1, c.J, c.K) == GridStore::kMissing;
}

// The series of a land cell: its header line and one record per year.
void make_series(const State& s, const Cell& c, textio::RecordBlock& series) {
  const float lon = s.INDXLON[static_cast<std::size_t>(c.K - 1)];
  const float lat = s.INDXLAT[static_cast<std::size_t>(c.J - 1)];
  series.write("(1x,2f9.3,4x,3a)", {lon, lat, std::string_view(s.DATTYPE),
                                    std::string_view(s.TITLE), std::string_view(s.RFMT)});
  for (int I = 1; I <= s.YRNUM; ++I) {
    const std::array<std::int16_t, 12> months = s.IDATA.months(I, c.J, c.K);
    series.write("(1x,i4,12i6)", {as_item(s.YRMIN + I - 1), std::span<const std::int16_t>(months)});
  }
}

// Everything else of a land cell, after its F-test line and series are made.
void write_cell(State& s, const Cell& c, const textio::RecordBlock& series) {
  const float lon = s.INDXLON[static_cast<std::size_t>(c.K - 1)];
  const float lat = s.INDXLAT[static_cast<std::size_t>(c.J - 1)];
  const std::string_view dattype = s.DATTYPE;
  const std::string_view title = s.TITLE;
  textio::write_block(kSeriesUnit, series);
  if (c.second_run) {
    textio::write(kCellListUnit, "(1x,2f9.3,4x,2a)", {lon, lat, dattype, title});
  } else {
    textio::write(kCellListUnit, "(1x,2f9.3,4x,a,3x,a)", {lon, lat, dattype, title});
  }
  ++s.NUMGRID;
  textio::write(textio::kConsole, "(2x,i6,2f10.3,3x,a,3x,a)",
                {as_item(s.NUMGRID), lon, lat, dattype, title});
}

// Writes a batch of visited cells in order. The series are made first, on
// every core; the F-test writes as it goes, so with it each cell is made and
// written in turn.
class CellWriter {
 public:
  explicit CellWriter(State& s) : s_(s), series_(kBatch) { cells_.reserve(kBatch); }

  void visit(int J, int K, bool second_run) {
    cells_.push_back({J, K, second_run});
    if (cells_.size() == kBatch) flush();
  }

  void flush() {
    if (s_.FOK) {
      for (const Cell& c : cells_) {
        if (is_ocean(s_, c)) continue;
        ftest_cell(s_, c.J, c.K);
        series_[0].clear();
        make_series(s_, c, series_[0]);
        write_cell(s_, c, series_[0]);
      }
    } else {
      textio::parallel_for(textio::worker_count(), cells_.size(), [&](unsigned, std::size_t n) {
        series_[n].clear();
        if (!is_ocean(s_, cells_[n])) make_series(s_, cells_[n], series_[n]);
      });
      for (std::size_t n = 0; n < cells_.size(); ++n)
        if (!is_ocean(s_, cells_[n])) write_cell(s_, cells_[n], series_[n]);
    }
    cells_.clear();
  }

 private:
  State& s_;
  std::vector<Cell> cells_;
  std::vector<textio::RecordBlock> series_;
};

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
  textio::write_free(kCellListUnit,
                     {std::string_view("#   Lon.     Lat.      "), std::string_view(s.OUTFL)});

  CellWriter cells(s);
  every_step(s.LTSKP1, s.LTSKP2, s.STEP, [&](int J) {
    every_step(s.LNSKP1, s.LNSKP2, s.STEP, [&](int K) { cells.visit(J, K, false); });
    if (s.SPLIT) every_step(s.LNSKP3, s.LNSKP4, s.STEP, [&](int K) { cells.visit(J, K, true); });
  });
  cells.flush();

  textio::write(textio::kConsole, "(//1x,'PROGRAM TERMINATING NORMALLY')");
  textio::write(textio::kConsole, "(1x,i10,' Grids Defined')", {as_item(s.NCELL)});
  textio::write(textio::kConsole, "(1x,i10,' Grids Selected and Saved')", {as_item(s.NUMGRID)});
  textio::write(textio::kConsole, "(1x,'Output is in file ',a)", {std::string_view(s.OUTFL)});

  textio::close(kSeriesUnit);
  textio::close(kCellListUnit);
  if (s.FOK) textio::close(kFtestUnit);
}

}  // namespace terravex
