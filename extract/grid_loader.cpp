// The grid loader: takes the region's values of every wanted month from the
// condensed file on unit 13 into IDATA and passes over every other record.
#include "extract/grid_loader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "extract/grid_loader_fast.h"
#include "extract/stages.h"
#include "extract/units.h"
#include "textio/record_source.h"
#include "textio/textio.h"

namespace terravex {

namespace {

// Every stop here ends the search without completing it.
[[noreturn]] void close_and_stop() {
  textio::close(kInputUnit);
  textio::close(kSeriesUnit);
  textio::close(kCellListUnit);
  textio::stop(textio::kIncompleteStop);
}

[[noreturn]] void read_error(bool wrapped) {
  textio::write(textio::kConsole, wrapped ? "(/1x,'Error Reading Grid Values: R2')"
                                          : "(/1x,'Error Reading Grid Values: R1')");
  textio::write(textio::kConsole, "(1x,'Program Terminating Without Completion')");
  textio::write(textio::kConsole,
                "(1x,'Try re-entering your search criteria again being sure to')");
  textio::write(textio::kConsole, "(1x,'enter values as real numbers')");
  close_and_stop();
}

[[noreturn]] void premature_end(const std::string& infl) {
  textio::write(textio::kConsole, "(/1x,'End Of File Reached Prematurely :',a,)",
                {std::string_view(infl)});
  textio::write(textio::kConsole,
                "(1x,'This should not happen.  Check file for complete content')");
  textio::write(textio::kConsole, "(1x,'Program Terminating ',/)");
  close_and_stop();
}

// IDATA holds 16-bit values; a field the file can hold but IDATA cannot is
// refused rather than stored with its high bits lost.
[[noreturn]] void value_too_large(std::int32_t value, int year, int month, int row, int column) {
  textio::write(textio::kConsole, "(/1x,'Grid value too large to store: ',i5)",
                {static_cast<std::int64_t>(value)});
  textio::write(textio::kConsole,
                "(1x,'Year ',i4,', month ',i2,', grid row ',i3,', grid column ',i3)",
                {static_cast<std::int64_t>(year), static_cast<std::int64_t>(month),
                 static_cast<std::int64_t>(row), static_cast<std::int64_t>(column)});
  textio::write(textio::kConsole, "(1x,'Program Terminating Without Completion')");
  close_and_stop();
}

bool fits_16_bits(std::int32_t value) {
  return value >= std::numeric_limits<std::int16_t>::min() &&
         value <= std::numeric_limits<std::int16_t>::max();
}

// Moves one run of a row as read into IDATA at (I, P, J).
void store_run(State& s, std::span<const std::int32_t> values, int I, int P, int J, int which,
               int first_column) {
  const std::span<std::int16_t> target = s.IDATA.run(I, P, J, which);
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (!fits_16_bits(values[k]))
      value_too_large(values[k], s.YRMIN + I - 1, P, J, first_column + static_cast<int>(k));
    target[k] = static_cast<std::int16_t>(values[k]);
  }
}

// IDATA over the region's rows and its one or two column runs.
void lay_out_idata(State& s) {
  s.IDATA.layout(s.YRNUM, s.LTSKP1, s.LTSKP2, s.LNSKP1, s.LNSKP2, s.SPLIT ? s.LNSKP3 : 1,
                 s.SPLIT ? s.LNSKP4 : 0);
}

}  // namespace

void grid_loader(State& s) {
  // What the search has shown so far reaches a piped console before the load.
  textio::flush_console();
  if (const auto records = textio::RecordSource::of_unit(kInputUnit)) {
    lay_out_idata(s);
    const LoadWindow window{s.MSKIP, s.YRNUM, s.LTSKP1, s.LTSKP2, s.row_fields};
    if (load_window_fast(*records, window, s.IDATA)) {
      s.NUMGRID = 0;
      textio::close(kInputUnit);
      return;
    }
  }
  // Whatever the fast path declined, the plain reader meets again from the
  // same record and reports as it should.
  grid_loader_plain(s);
}

void grid_loader_plain(State& s) {
  for (std::int32_t record = 1; record <= s.MSKIP; ++record) textio::skip_record(kInputUnit);
  s.NUMGRID = 0;
  lay_out_idata(s);

  // One region row as read, both runs one after the other.
  const int run1 = std::max(0, s.LNSKP2 - s.LNSKP1 + 1);
  const int run2 = s.SPLIT ? std::max(0, s.LNSKP4 - s.LNSKP3 + 1) : 0;
  std::array<std::int32_t, 720> row{};
  const std::span<std::int32_t> first_run(row.data(), static_cast<std::size_t>(run1));
  const std::span<std::int32_t> second_run(row.data() + run1, static_cast<std::size_t>(run2));

  for (int I = 1; I <= s.YRNUM; ++I) {
    for (int P = 1; P <= 12; ++P) {
      for (int J = 1; J < s.LTSKP1; ++J) textio::skip_record(kInputUnit);
      for (int J = s.LTSKP1; J <= s.LTSKP2; ++J) {
        const textio::ReadStatus status =
            s.SPLIT ? textio::read(kInputUnit, s.RFMT2, {first_run, second_run}, {true, true})
                    : textio::read(kInputUnit, s.RFMT2, {first_run}, {true, true});
        if (status == textio::ReadStatus::error) read_error(s.SPLIT);
        if (status == textio::ReadStatus::end) premature_end(s.INFL);
        store_run(s, first_run, I, P, J, 0, s.LNSKP1);
        if (s.SPLIT) store_run(s, second_run, I, P, J, 1, s.LNSKP3);
      }
      for (int J = s.LTSKP2 + 1; J <= 360; ++J) textio::skip_record(kInputUnit);
    }
  }
  textio::close(kInputUnit);
}

}  // namespace terravex
