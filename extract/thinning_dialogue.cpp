// The thinning dialogue: shows the region's cell count and what a factor of 2
// would keep, then asks for the factor until the user accepts its count.
#include <algorithm>
#include <cstdint>

#include "extract/stages.h"
#include "extract/thinning_count.h"
#include "textio/textio.h"

namespace terravex {

namespace {

void write_count(std::string_view format, std::int32_t value) {
  textio::write(textio::kConsole, format, {static_cast<std::int64_t>(value)});
}

}  // namespace

void thinning_dialogue(State& s) {
  // The region window has counted the rows, the columns of both runs and the cells.
  const std::int32_t rows = s.NLAT;
  const std::int32_t columns = s.NLON + s.NLON2;
  const std::int32_t cells = s.NCELL;
  const std::int32_t largest = std::min(columns, rows);

  const std::int32_t halved = thinned_cells(rows, columns, 2);
  write_count("(/1x,'There are theoretically ',i6,' grid cells within your')", cells);
  textio::write(textio::kConsole,
                "(1x,'search region, this includes cells over oceans for which ')");
  textio::write(textio::kConsole,
                "(1x,'data are not available. You can choose now to reduce the number ')");
  textio::write(textio::kConsole,
                "(1x,'of grid cells saved by entering here an integer between the' )");
  write_count("(1x,'values of 2 and ',i4)", largest);
  textio::write(textio::kConsole, "(/1x,'For example: Entering a value of 2 would reduce ')");
  write_count("(1x,'the number of cells saved to roughtly ',i8)", halved);
  textio::write(textio::kConsole, "(1x,'or ',f7.3,'%')", {kept_percentage(halved, cells)});

  // The answer lives through the whole dialogue: a null answer keeps the last one.
  char answer = ' ';
  for (;;) {
    // A factor below 1 would make the cell loop step away from the region (or
    // divide by zero), so it is simply asked for again.
    do {
      write_count("(/1x,'Enter [1] to save all ',i6,' grid cells.')", cells);
      textio::write(textio::kConsole, "(1x,'Enter a value greater than 1 to save less ==> ',$)");
      textio::read_free(textio::kConsole, {&s.STEP});
    } while (s.STEP < 1);

    const std::int32_t kept = thinned_cells(rows, columns, s.STEP);
    write_count("(1x,'The number of cells saved will be roughtly ',i8)", kept);
    textio::write(textio::kConsole, "(1x,'or ',f7.3,'%')", {kept_percentage(kept, cells)});

    textio::write(textio::kConsole, "(/1x,'IS this ok? [y]es or [n]o ==> ',$)");
    textio::read_free(textio::kConsole, {std::span<char>(&answer, 1)});
    if (answer != 'n' && answer != 'N') return;
  }
}

}  // namespace terravex
