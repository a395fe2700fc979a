// The scPDSI search called directly, as the main program calls it, in a child
// process of its own: the search stops the program on a read error, and it
// talks to the console. Each run gets a scratch directory with the data file,
// the console answers and any earlier output files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "pdsi/getpdsi.h"
#include "textio/textio.h"
#include "textio_test_support.h"

namespace terravex {
namespace {

namespace fs = std::filesystem;
using textio_test::read_file;
using textio_test::write_file;

struct Search {
  std::string data;                       // the scPDSI data file
  std::string answers;                    // console input
  std::string old_series, old_cell_list;  // output files that exist before
  std::int32_t VARTYPE = 11;
  std::int32_t MXYR = 1903;
  std::int32_t YRMIN = 1901, YRMAX = 1903;
  float MXLAT = 90.0f, MNLAT = -90.0f, MXLON = 360.0f, MNLON = 0.0f;
};

struct Outcome {
  int status = -1;
  std::string console, series, cell_list;
};

// Runs the search as the main program would, then writes the values it
// handed back on the console and stops.
[[noreturn]] void child(const Search& s) {
  dup2(open("answers", O_RDONLY), 0);
  dup2(open("console", O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
  dup2(1, 2);
  textio::open_read(13, "pdsi.dat", textio::UnendedLine::ends_file);
  textio::open_unknown(14, "out.TSF");
  textio::open_unknown(15, "out.XY");
  std::int32_t MXY = 143, MONTH = 12, MAXLAT = 360, MAXLON = 720, IU = 13, OU1 = 14, OU2 = 15;
  std::int32_t MNYR = 1901, YRNUM = 0, NUMGRID = -1, MSKIP = 0, MNUM = 0;
  std::array<std::int16_t, 12> IDATA2{};
  std::array<float, 720> INDXLON{};
  std::array<float, 360> INDXLAT{};
  Search v = s;
  std::string RFMT = textio::fixed("RFMT=(1x,i4,12f6.2)", 65);
  std::string TITLE = textio::fixed("scPDSI", 27);
  std::string DATTYPE = "scPDSI.dat. ";
  bool SPLIT = false;
  getpdsi(MXY, MONTH, MAXLAT, MAXLON, IDATA2, IU, OU1, OU2, v.MXYR, MNYR, v.YRMIN, v.YRMAX,
          v.VARTYPE, YRNUM, NUMGRID, v.MXLON, v.MNLON, v.MXLAT, v.MNLAT, RFMT, TITLE, DATTYPE,
          INDXLON, INDXLAT, MSKIP, MNUM, SPLIT);
  textio::write(textio::kConsole, "(1x,'returned',4i6)",
                {std::int64_t{NUMGRID}, std::int64_t{YRNUM}, std::int64_t{MSKIP},
                 std::int64_t{SPLIT ? 1 : 0}});
  textio::stop();
}

Outcome run(const Search& s) {
  const fs::path dir =
      fs::temp_directory_path() / ("pdsi_search_" + std::to_string(getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  write_file(dir / "pdsi.dat", s.data);
  write_file(dir / "answers", s.answers);
  if (!s.old_series.empty()) write_file(dir / "out.TSF", s.old_series);
  if (!s.old_cell_list.empty()) write_file(dir / "out.XY", s.old_cell_list);

  std::cout.flush();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(99);
    child(s);
  }
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  Outcome out;
  out.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  out.console = read_file(dir / "console");
  out.series = read_file(dir / "out.TSF");
  out.cell_list = read_file(dir / "out.XY");
  fs::remove_all(dir);
  return out;
}

// A cell block: header record and one year record per year, each holding
// the year's last two digits and the month.
std::string block(int x, int y, const char* lon, const char* lat, int years) {
  char line[128];
  std::snprintf(line, sizeof line, "cell      %4d%4d         %8s%8s\n", x, y, lon, lat);
  std::string text = line;
  for (int year = 0; year < years; ++year) {
    for (int month = 1; month <= 12; ++month) {
      std::snprintf(line, sizeof line, "%6d", (year + 1) * 100 + month);
      text += line;
    }
    text += '\n';
  }
  return text;
}

const std::string kHeadings =
    "\n"
    " You may choose to reduce the number of cells selected\n"
    " by defining a new coordinate resolution (default = 0.5 degree)\n"
    "\n"
    " Change grid-cell resolution? [t]rue or [f]alse ==> \n"
    " START SEARCHING ###################################\n"
    "\n"
    " \n";

TEST(PdsiSearch, WritesTheWantedYearsOfEachCellInTheRegion) {
  Search s;
  s.data = block(1, 1, "10.25", "20.25", 3) + block(2, 1, "10.75", "20.25", 3) +
           block(3, 1, "11.25", "20.25", 3);
  s.answers = "f\n";
  s.MNLON = 10.0f;
  s.MXLON = 10.75f;  // a bound equal to a cell's longitude takes it in
  s.YRMIN = 1902;
  s.YRMAX = 1902;
  const Outcome out = run(s);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.console, kHeadings +
                             "    1 : Found Cell>    10.25   20.25    1    1\n"
                             "    2 : Found Cell>    10.75   20.25    2    1\n"
                             " returned     2     1     1     0\n");
  const std::string label = "RFMT=(1x,i4,12f6.2)                ";
  EXPECT_EQ(out.series,
            "    10.25   20.25      1     1 scPDSI.dat.  " + label + "\n" +
                " 1902   201   202   203   204   205   206   207   208   209   210   211   212\n"
                "    10.75   20.25      2     1 scPDSI.dat.  " +
                label + "\n" +
                " 1902   201   202   203   204   205   206   207   208   209   210   211   212\n");
  EXPECT_EQ(out.cell_list,
            "     Lon.    Lat.  GridX GridY   Dattype\n"
            "    10.25   20.25      1     1  scPDSI.dat. \n"
            "    10.75   20.25      2     1  scPDSI.dat. \n");
}

TEST(PdsiSearch, EchoCountOverflowsOnlyOnTheConsole) {
  Search s;
  for (int cell = 1; cell <= 10000; ++cell) s.data += block(cell % 100, 1, "10.25", "20.25", 1);
  s.answers = "f\n";
  s.MXYR = s.YRMAX = 1901;
  const Outcome out = run(s);
  EXPECT_NE(out.console.find("\n 9999 : Found Cell>    10.25   20.25   99    1\n"
                             " **** : Found Cell>    10.25   20.25    0    1\n"
                             " returned 10000     1     0     0\n"),
            std::string::npos);
  EXPECT_EQ(std::count(out.cell_list.begin(), out.cell_list.end(), '\n'), 10001);
}

TEST(PdsiSearch, RefusesATimeSpanPastTheFilesLastYear) {
  // A span kept from a search of a longer data set: reading on would take the
  // next block's header as a year and every later block out of step.
  Search s;
  s.data = block(1, 1, "10.25", "20.25", 3) + block(2, 1, "10.75", "20.25", 3);
  s.YRMIN = 1902;
  s.YRMAX = 1904;
  s.old_series = "earlier series\n";
  s.old_cell_list = "earlier cells\n";
  const Outcome out = run(s);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.console,
            "\n"
            " This file holds the years 1901 to 1903 only.\n"
            " No cells searched: change the search parameters to choose other years.\n"
            " returned     0     3     1     0\n");
  EXPECT_EQ(out.series, "earlier series\n");
  EXPECT_EQ(out.cell_list, "earlier cells\n");
}

TEST(PdsiSearch, StopsOnAValueTooWideForTheRecord) {
  Search s;
  std::string bad = block(1, 1, "10.25", "20.25", 2);
  bad.replace(bad.find("   204"), 6, " 32768");  // one above the 16-bit range, in 1902
  s.data = bad + block(2, 1, "10.75", "20.25", 2);
  s.MXYR = 1902;
  s.YRMAX = 1902;
  s.answers = "f\n\n";
  const Outcome out = run(s);
  EXPECT_EQ(out.status, textio::kIncompleteStop);
  EXPECT_EQ(out.console, kHeadings +
                             "    1 : Found Cell>    10.25   20.25    1    1\n"
                             "\n"
                             " Error2 reading header line: Program Terminating\n"
                             "  Hit Return to quit\n");
  // The header and the year read before stay; nothing of 1902 is written.
  EXPECT_EQ(out.series.substr(out.series.find('\n') + 1),
            " 1901   101   102   103   104   105   106   107   108   109   110   111   112\n");
}

}  // namespace
}  // namespace terravex
