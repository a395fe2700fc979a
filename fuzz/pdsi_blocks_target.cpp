// The scPDSI search over any data file, with short cell blocks so that the
// fuzzer reaches every record kind: header records, wanted and passed-over
// year records, blocks cut short. It must return at the end of the file or
// end through its error stop (status 1), never crash or read out of step.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/memory_files.h"
#include "pdsi/getpdsi.h"
#include "textio/record_reader.h"
#include "textio/textio.h"
#include "textio/units.h"

namespace {

// Console answers come from memory, and console output goes nowhere.
void type_answers(std::string_view answers) {
  fuzz::MemoryFiles::installed().type_answers(answers);
  textio::detail::connection(textio::kConsole).reader =
      std::make_unique<textio::detail::RecordReader>(0, textio::UnendedLine::is_record);
}

std::string spacing_answers(std::uint8_t choice) {
  switch (choice % 4) {
    case 0:
      return "f\n";
    case 1:
      return "t\n0.5\n";
    case 2:
      return "t\n1.0\n";
    default:
      return "t\n0\n";
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::keep_process_alive();
  fuzz::Input input(data, size);
  const std::uint8_t kind = input.byte();
  const std::uint8_t years = input.byte();
  const std::uint8_t region = input.byte();

  std::int32_t VARTYPE = (kind % 3 == 0) ? 7 : 11 + kind % 2;
  std::int32_t MNYR = 1901;
  std::int32_t MXYR = 1901 + years % 4;  // blocks of 1 to 4 year records
  std::int32_t YRMIN = MNYR + (years / 4) % (MXYR - MNYR + 1);
  std::int32_t YRMAX = YRMIN + (years / 16) % (MXYR - YRMIN + 1);
  const bool east_half = VARTYPE != 7;
  float MNLAT = -90.0f, MXLAT = 90.0f;
  float MNLON = east_half ? 0.0f : -180.0f, MXLON = east_half ? 360.0f : 180.0f;
  if (region & 1u) {
    MNLAT = 10.0f;
    MXLAT = 20.0f;
  }
  if (region & 2u) {  // a wrapped region
    MNLON = east_half ? 350.0f : 170.0f;
    MXLON = east_half ? 10.0f : -170.0f;
  }
  // Answers, then one line for the pause of an error stop.
  type_answers(spacing_answers(kind / 3) + "\n");

  fuzz::MemoryFiles& files = fuzz::MemoryFiles::installed();
  files.fill("mem:pdsi", input.rest());
  files.make_sink("mem:series");
  files.make_sink("mem:cells");
  textio::open_read(13, "mem:pdsi", textio::UnendedLine::ends_file);
  textio::open_unknown(14, "mem:series");
  textio::open_unknown(15, "mem:cells");

  std::int32_t MXY = 143, MONTH = 12, MAXLAT = 360, MAXLON = 720;
  std::array<std::int16_t, 12> IDATA2{};
  std::int32_t IU = 13, OU1 = 14, OU2 = 15, YRNUM = 0, NUMGRID = -1, MSKIP = 0, MNUM = 0;
  std::string RFMT = textio::fixed("RFMT=(1x,i4,12f6.2)", 65);
  std::string TITLE = textio::fixed("scPDSI", 27);
  std::string DATTYPE = textio::fixed("scPDSI.dat.", 12);
  static std::array<float, 720> INDXLON{};
  static std::array<float, 360> INDXLAT{};
  bool SPLIT = false;
  try {
    terravex::getpdsi(MXY, MONTH, MAXLAT, MAXLON, IDATA2, IU, OU1, OU2, MXYR, MNYR, YRMIN, YRMAX,
                      VARTYPE, YRNUM, NUMGRID, MXLON, MNLON, MXLAT, MNLAT, RFMT, TITLE, DATTYPE,
                      INDXLON, INDXLAT, MSKIP, MNUM, SPLIT);
    // A normal return: the end of the file. No cell without its header.
    FUZZ_CHECK(NUMGRID >= 0);
    FUZZ_CHECK(static_cast<std::size_t>(NUMGRID) <= input.rest().size() / 2 + 1);
  } catch (const fuzz::ProgramEnded& ended) {
    // Only the error stops end the search early, and they say so.
    FUZZ_CHECK(ended.status == textio::kIncompleteStop);
  }
  textio::close(13);
  textio::close(14);
  textio::close(15);
  return 0;
}
