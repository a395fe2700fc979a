// The grid loader's fast path against its plain reader: on the same file and
// window both must fill IDATA alike, and the fast path must decline every
// input on which the plain reader would stop or report.
#include "extract/grid_loader_fast.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "extract/grid_loader.h"
#include "extract/stages.h"
#include "extract/state.h"
#include "textio/os_file.h"
#include "textio/textio.h"
#include "textio_test_support.h"

namespace terravex {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kSmallChunk = 4096;  // records cross many chunks and rounds

struct TestWindow {
  const char* name;
  int first_year_index;  // 1 = the file's first year
  int years;
  int first_row, last_row;
  bool wrapped;
  int first_col, last_col, first_col2, last_col2;
};

const TestWindow kWindows[] = {
    {"box", 1, 2, 241, 260, false, 341, 400, 0, 0},
    {"wrapped", 1, 2, 241, 260, true, 1, 20, 701, 720},
    {"wrapped_meeting", 2, 1, 100, 101, true, 1, 380, 381, 720},
    {"whole_grid", 1, 1, 1, 360, false, 1, 720, 0, 0},
    {"one_cell_second_year", 2, 1, 360, 360, false, 720, 720, 0, 0},
    {"first_row_first_column", 1, 2, 1, 1, false, 1, 1, 0, 0},
    {"no_rows", 1, 2, 241, 240, false, 341, 400, 0, 0},
};

// The region window of these runs, as the region window stage leaves it.
Window region(const TestWindow& w) {
  Window r;
  r.LTSKP1 = w.first_row;
  r.LTSKP2 = w.last_row;
  r.SPLIT = w.wrapped;
  r.LNSKP1 = w.first_col;
  r.LNSKP2 = w.last_col;
  r.NLON = w.last_col - w.first_col + 1;
  if (w.wrapped) {
    r.LNSKP3 = w.first_col2;
    r.LNSKP4 = w.last_col2;
    r.NLON2 = w.last_col2 - w.first_col2 + 1;
  }
  return r;
}

LoadWindow load_window(const TestWindow& w) {
  return {(w.first_year_index - 1) * 4320, w.years, w.first_row, w.last_row, row_layout(region(w))};
}

// Value of year index I, month P, row J, column K as written into the file.
int value_at(int I, int P, int J, int K) {
  return (I * 7 + P * 131 + J * 17 + K * 29) % 20000 - 9999;
}

std::string field(int value) {
  std::string text = std::to_string(value);
  return std::string(5 - text.size(), ' ') + text;
}

// A record as a condensed file holds it, 720 fields.
std::string full_record(int I, int P, int J) {
  std::string record;
  for (int K = 1; K <= 720; ++K) record += field(value_at(I, P, J, K));
  return record;
}

// Builds a two-year file; `shape` may change each record (year index, month,
// row, the record), `line_end` ends every record.
using Shape = std::function<void(int, int, int, std::string&)>;
std::string file_text(const Shape& shape = {}, const std::string& line_end = "\n") {
  std::string text;
  for (int I = 1; I <= 2; ++I)
    for (int P = 1; P <= 12; ++P)
      for (int J = 1; J <= 360; ++J) {
        std::string record = full_record(I, P, J);
        if (shape) shape(I, P, J, record);
        text += record + line_end;
      }
  return text;
}

class GridLoaderFast : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("grid_loader_fast_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = dir_ / "grid.new";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

  // The fast path's IDATA, or nothing when it declines.
  bool fast(const TestWindow& w, GridStore& idata) {
    idata.layout(w.years, w.first_row, w.last_row, w.first_col, w.last_col,
                 w.wrapped ? w.first_col2 : 1, w.wrapped ? w.last_col2 : 0);
    const int fd = ::open(path_.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    const bool loaded =
        load_window_fast(textio::RecordSource(fd, 0), load_window(w), idata, kSmallChunk);
    ::close(fd);
    return loaded;
  }

  // The plain reader's IDATA (it stops the program on any fault, so only for
  // inputs it takes).
  void plain(const TestWindow& w, State& s) {
    plain_state(w, s);
    textio::open_read(13, path_.string(), textio::UnendedLine::ends_file);
    grid_loader_plain(s);
  }

  // The search's state for these runs, as the stages before the loader leave it.
  static void plain_state(const TestWindow& w, State& s) {
    const LoadWindow l = load_window(w);
    s.MSKIP = l.skip_records;
    s.YRNUM = l.years;
    s.LTSKP1 = l.first_row;
    s.LTSKP2 = l.last_row;
    s.SPLIT = w.wrapped;
    s.LNSKP1 = w.first_col;
    s.LNSKP2 = w.last_col;
    s.LNSKP3 = w.first_col2;
    s.LNSKP4 = w.last_col2;
    s.RFMT2 = row_read_format(region(w));
    s.row_fields = row_layout(region(w));
  }

  // Both paths on the present file: the fast one takes it and stores what
  // the plain one stores.
  void expect_same(const TestWindow& w) {
    SCOPED_TRACE(w.name);
    GridStore fast_idata;
    ASSERT_TRUE(fast(w, fast_idata));
    State s;
    plain(w, s);
    const auto same_columns = [&](int first, int last) {
      for (int I = 1; I <= w.years; ++I)
        for (int P = 1; P <= 12; ++P)
          for (int J = w.first_row; J <= w.last_row; ++J)
            for (int K = first; K <= last; ++K)
              ASSERT_EQ(fast_idata.at(I, P, J, K), s.IDATA.at(I, P, J, K))
                  << "I=" << I << " P=" << P << " J=" << J << " K=" << K;
    };
    same_columns(w.first_col, w.last_col);
    if (w.wrapped) same_columns(w.first_col2, w.last_col2);
  }

  bool declines(const TestWindow& w) {
    GridStore idata;
    return !fast(w, idata);
  }

  fs::path dir_;
  fs::path path_;
};

TEST_F(GridLoaderFast, PlainFileEveryWindow) {
  write(file_text());
  for (const TestWindow& w : kWindows) expect_same(w);
}

TEST_F(GridLoaderFast, CrLfFileEveryWindow) {
  write(file_text({}, "\r\n"));
  for (const TestWindow& w : kWindows) expect_same(w);
}

// Records of any length: whatever stands in the rows that are passed over, and
// region records that end early, carry odd but readable fields, or hold a
// stray CR or TAB only after the last wanted field.
TEST_F(GridLoaderFast, IrregularRecordsEveryWindow) {
  for (const std::string line_end : {"\n", "\r\n"}) {
    write(file_text(
              [](int I, int P, int J, std::string& record) {
                const bool wanted_somewhere =
                    (J >= 241 && J <= 260) || J == 100 || J == 101 || J == 1 || J == 360;
                if (J % 7 == 3 && !wanted_somewhere) {
                  record = J % 2 ? "" : std::string(9000, '*') + "\t\r,";  // passed over
                } else if (J % 7 == 3) {
                  record = "";  // an empty region record reads as blanks
                } else if ((J + P + I) % 5 == 0) {
                  record.resize(static_cast<std::size_t>((J * 37 + P * 11) % 3600));  // ends early
                } else if (J % 5 == 1) {
                  record.replace(0, 15, "   +5   - -   3");  // plus sign, sign alone, blanks inside
                } else if (J % 5 == 2) {
                  record += "\r\t*,x";  // after every field
                }
              },
              line_end) +
          "trailing text without a line end");
    for (const TestWindow& w : kWindows)
      if (std::string(w.name) != "whole_grid") expect_same(w);
  }
}

// A fault the plain reader meets in a wanted field, or one that moves the
// columns of the wanted fields, makes the fast path decline; the same fault
// where the plain reader never looks does not.
TEST_F(GridLoaderFast, DeclinesWhatThePlainReaderReports) {
  const TestWindow box = kWindows[0];
  struct Case {
    const char* name;
    int row;  // in January of the first year
    std::size_t at;
    const char* text;
    bool declined;
  };
  const Case cases[] = {
      {"asterisks in a wanted field", 250, 5 * 350, "*****", true},
      {"asterisks outside the run", 250, 5 * 10, "*****", false},
      {"asterisks in a row passed over", 100, 5 * 350, "*****", false},
      {"letter in a wanted field", 241, 5 * 340, "  1a2", true},
      {"decimal point in a wanted field", 260, 5 * 399, " 12.5", true},
      {"comma in a wanted field", 241, 5 * 345, " 1,23", true},
      {"sign after a digit", 241, 5 * 345, "  1-2", true},
      {"value beyond 16 bits", 241, 5 * 345, "40000", true},
      {"TAB before the run", 250, 17, "\t", true},
      {"CR before the run", 250, 17, "\r", true},
      {"TAB after the run", 250, 5 * 400 + 3, "\t", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(file_text([&](int I, int P, int J, std::string& record) {
      if (I == 1 && P == 1 && J == c.row) record.replace(c.at, std::string(c.text).size(), c.text);
    }));
    EXPECT_EQ(declines(box), c.declined);
    if (!c.declined) expect_same(box);
  }
}

// The file must hold every record up to the last wanted December, each with
// its line end; the plain reader reports any that is missing.
TEST_F(GridLoaderFast, DeclinesAFileThatEndsEarly) {
  const std::string whole = file_text();
  const std::size_t record = 3601;
  const TestWindow box = kWindows[0];
  const TestWindow first_year_only = {"first year", 1, 1, 241, 260, false, 341, 400, 0, 0};
  struct Case {
    const char* name;
    std::size_t length;
    const TestWindow& window;
    bool declined;
  };
  const Case cases[] = {
      {"ends in the rows passed over", record * (4320 + 100), box, true},
      {"ends in the region rows", record * (4320 + 250), box, true},
      {"last record without its line end", whole.size() - 1, box, true},
      {"ends after the wanted years", record * 4320, first_year_only, false},
      {"empty file", 0, box, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(whole.substr(0, c.length));
    EXPECT_EQ(declines(c.window), c.declined);
    if (!c.declined) expect_same(c.window);
  }
}

TEST_F(GridLoaderFast, DeclinesWindowsThePlainReaderFails) {
  write(file_text());
  const TestWindow empty_run = {"empty run", 1, 1, 241, 260, false, 341, 340, 0, 0};
  const TestWindow overlapping = {"runs overlap", 1, 1, 241, 260, true, 1, 400, 300, 720};
  EXPECT_TRUE(declines(empty_run));
  EXPECT_TRUE(declines(overlapping));
}

// The fast path declines a file it cannot read, whichever read is refused,
// and the plain reader then takes the same file from the same record.
TEST_F(GridLoaderFast, DeclinesReadsTheSystemRefuses) {
  write(file_text());
  const TestWindow box = kWindows[0];
  for (const int refused_read : {0, 1, 5, 40}) {
    SCOPED_TRACE(refused_read);
    textio_test::reads_at_before_refusal = refused_read;
    textio::os::hooks.pread = textio_test::reading_at_refused;
    const bool declined = declines(box);
    textio::os::hooks = textio::os::system_hooks();
    EXPECT_TRUE(declined);
  }
  expect_same(box);
}

// With every read of the file refused, the search ends exactly as the plain
// reader alone ends it.
TEST_F(GridLoaderFast, UnreadableFileEndsAsThePlainReaderDoes) {
  write(file_text());
  const auto search = [&](void (*load)(State&)) {
    return textio_test::run_child(
        [&] {
          textio::os::hooks.read = textio_test::reading_refused;
          textio::os::hooks.pread = textio_test::reading_at_refused;
          State s;
          plain_state(kWindows[0], s);
          textio::open_read(13, path_.string(), textio::UnendedLine::ends_file);
          load(s);
        },
        "");
  };
  const textio_test::ChildResult plain = search(grid_loader_plain);
  const textio_test::ChildResult tried_fast = search(grid_loader);
  EXPECT_NE(plain.status, 0);
  EXPECT_NE(plain.err.find("Permission denied"), std::string::npos) << plain.err;
  EXPECT_EQ(tried_fast.status, plain.status);
  EXPECT_EQ(tried_fast.out, plain.out);
  EXPECT_EQ(tried_fast.err, plain.err);
}

}  // namespace
}  // namespace terravex
