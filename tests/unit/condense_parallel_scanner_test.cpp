// The parallel row scanner in small pieces against the same scanner on one
// thread in pieces larger than the file: on the same raw file both must give
// the same results row by row, leave the same values in DATA and
// count the same lines before each row, also where they hand the input over
// to the general reader and where the file ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "condense/parallel_row_scanner.h"
#include "condense/units.h"
#include "textio/textio.h"

namespace condense {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kSmallPiece = 4096;  // lines cross pieces and batches
constexpr std::int64_t kOnePiece = std::int64_t{16} << 20;

// `values` integers from `first` on, `per_line` to a line, `separator`
// between them and `line_end` after each line.
std::string raw(int values, int per_line, const std::string& separator = " ",
                const std::string& line_end = "\n", int first = 0) {
  std::string text;
  for (int i = 0; i < values; ++i) {
    const int v = (first + i) % 3 == 0 ? -999 : (first + i) * 37 % 20011 - 9000;
    text += std::to_string(v);
    text += (i + 1) % per_line == 0 || i + 1 == values ? line_end : separator;
  }
  return text;
}

class ParallelScanner : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() / ("parallel_scanner_" + std::to_string(::getpid()));
  }
  void TearDown() override {
    textio::close(kRawUnit);
    fs::remove(path_);
  }

  void expect_same(const std::string& text) {
    std::ofstream(path_, std::ios::binary) << text;
    textio::open_read(kRawUnit, path_.string());
    const auto source = textio::RecordSource::of_unit(kRawUnit);
    ASSERT_TRUE(source);
    ParallelRowScanner plain(*source, kOnePiece, 1);
    ParallelRowScanner parallel(*source, kSmallPiece);
    std::array<std::int32_t, kRowValues> plain_data{}, parallel_data{};
    plain_data.fill(7);
    parallel_data.fill(7);
    for (int row = 0;; ++row) {
      const ScanResult expected = plain.next_row(plain_data);
      const ScanResult got = parallel.next_row(parallel_data);
      ASSERT_EQ(got, expected) << "row " << row;
      ASSERT_EQ(parallel_data, plain_data) << "row " << row;
      ASSERT_EQ(parallel.lines_before_row(), plain.lines_before_row()) << "row " << row;
      if (got != ScanResult::row) break;
    }
  }

  fs::path path_;
};

TEST_F(ParallelScanner, SameRowsAsThePlainScanner) {
  const int rows = 30 * kRowValues;
  struct Case {
    const char* name;
    std::string text;
  };
  std::string comma_after_row = raw(725, 725);
  comma_after_row.insert(comma_after_row.rfind(' '), ",x");  // past the 720th value
  const Case cases[] = {
      {"ten to a line", raw(rows, 10)},
      {"whole rows on a line", raw(rows, 720)},
      {"rows ending inside lines", raw(rows, 7)},
      {"longer lines: the rest is dropped", raw(10 * 725, 725)},
      {"CR LF, TABs and blank lines", raw(rows, 9, "\t ", "\r\n\n   \n")},
      {"CR inside a number", "1\r2 " + raw(rows, 10)},
      {"last line without its line end", raw(rows, 10) + "1 2 3"},
      {"file ends inside a row", raw(rows + 100, 10)},
      {"input after a row's last value", comma_after_row + raw(rows, 10)},
      {"empty file", ""},
      {"blank lines only", "\n\n  \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_same(c.text);
  }
}

// Input the plain scanner leaves to the general reader: the parallel one must
// stop at the same row, with the same values of that row in DATA.
TEST_F(ParallelScanner, HandsOverWhereThePlainScannerDoes) {
  const std::string before = raw(3 * kRowValues + 100, 10);
  for (const std::string unusual :
       {"1,2", "x", "+5", "-", "12345678901234567890", "2147483648", "5*3", "'7'"}) {
    SCOPED_TRACE(unusual);
    expect_same(before + " " + unusual + " 4\n" + raw(2 * kRowValues, 10));
  }
  // A line longer than any the scanners take whole.
  expect_same(raw(kRowValues, 10) + std::string(5 << 20, ' ') + "1\n" + raw(kRowValues, 10));
}

}  // namespace
}  // namespace condense
