// Siftrow3: condenses the raw data files named in a list file into fixed-width
// files of 720 five-character fields per grid row, under the raw name with
// ".new" appended.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "condense/condensed_name.h"
#include "condense/fast_copy.h"
#include "condense/file_summary.h"
#include "condense/units.h"
#include "textio/textio.h"

namespace {

constexpr std::size_t kNameLength = 40;

// One row for the whole run: a null value in the raw data keeps the value the
// same column had before, also from the previous file.
std::array<std::int32_t, condense::kRowValues> DATA{};

}  // namespace

int main() {
  using condense::kCondensedUnit;
  using condense::kListUnit;
  using condense::kRawUnit;
  using textio::kConsole;

  textio::write(kConsole, "(/10x,'Program Siftrow3 reformats TS3.0 and greater data ')");
  textio::write(kConsole, "(10x,'files to make them smaller than the huge > 2gb size')");
  textio::write(kConsole, "(10x,'they are.')");

  std::array<char, kNameLength> INFL2{};
  textio::write(kConsole, "(//10x,'Enter name of list file to use :> ',$)");
  textio::read(kConsole, "(a)", {std::span<char>(INFL2)});
  // Only read, though the list file is opened as one that could be written.
  textio::open_existing_for_reading(kListUnit, std::string_view(INFL2.data(), INFL2.size()));

  std::array<char, kNameLength> INFILE{};
  while (textio::read(kListUnit, "(a)", {std::span<char>(INFILE)}, {.error = false, .end = true}) ==
         textio::ReadStatus::done) {
    const std::string_view line(INFILE.data(), INFILE.size());
    textio::write(kConsole, "(/10x,'Processing file : ',a)", {line});
    // Shown before the copy starts, also on a piped console.
    textio::flush_console();

    const std::string OUTFILE = condense::condensed_name(line);
    // The raw data file is only read: a missing one is reported, not created
    // empty, and a read-only one can be condensed.
    textio::open_existing_for_reading(kRawUnit, line);
    textio::open_unknown(kCondensedUnit, OUTFILE);

    condense::FileSummary summary;
    condense::copy_rows(DATA, summary);

    textio::close(kRawUnit);
    textio::close(kCondensedUnit);
    textio::write(kConsole, "(/1x,'Number of lines reformatted = ',i10)",
                  {std::int64_t{summary.K} - 1});
    textio::write(kConsole, "(10x,'Min = ',i5)", {std::int64_t{summary.MIN}});
    textio::write(kConsole, "(10x,'Max = ',i5)", {std::int64_t{summary.MAX}});
  }
  textio::close(kListUnit);

  textio::pause("          Hit RETURN to continue");
  textio::stop();
}
