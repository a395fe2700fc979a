// The indexed records of an scPDSI data file against statements on the unit:
// the same reads and passes over, on the same file, must give the same
// results, values and branches, whether the file can be indexed or is left to
// the unit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pdsi/indexed_records.h"
#include "textio/textio.h"

namespace terravex {
namespace {

namespace fs = std::filesystem;

constexpr int kIndexedUnit = 13;
constexpr int kPlainUnit = 20;
constexpr std::int64_t kBlock = 4;  // a header and three year records

std::string header(int x, int y, const char* lon, const char* lat) {
  char text[64];
  const int length =
      std::snprintf(text, sizeof text, "cell      %4d%4d         %8s%8s trailing", x, y, lon, lat);
  EXPECT_LT(length, int{sizeof text}) << "header cut short";
  return text;
}

std::string year(int first) {
  std::string text;
  for (int m = 0; m < 12; ++m) {
    std::string v = std::to_string(first * 13 + m * 7 - 50);
    text += std::string(6 - v.size(), ' ') + v;
  }
  return text;
}

// Blocks of a header and three year records, lines ended by `line_end`.
std::string blocks(int count, const std::string& line_end = "\n") {
  std::string text;
  for (int b = 0; b < count; ++b) {
    text += header(b, 100 + b, "  350.25", "   45.25") + line_end;
    for (int y = 0; y < 3; ++y) text += year(b * 3 + y) + line_end;
  }
  return text;
}

// One step of a scan: a header read, a year read or a pass over.
enum class Step { header, year, skip };

struct Result {
  textio::ReadStatus status;
  std::vector<std::int64_t> values;
  bool operator==(const Result&) const = default;
};

Result take(Step step,
            const std::function<textio::ReadStatus(std::string_view,
                                                   std::initializer_list<textio::InItem>)>& read,
            const std::function<textio::ReadStatus()>& skip) {
  Result r{};
  if (step == Step::skip) {
    r.status = skip();
  } else if (step == Step::header) {
    std::int32_t x = -1, y = -1;
    float lon = -1, lat = -1;
    r.status = read("(10x,2i4,9x,2f8.2)", {&x, &y, &lon, &lat});
    r.values = {x, y, static_cast<std::int64_t>(lon * 100), static_cast<std::int64_t>(lat * 100)};
  } else {
    std::array<std::int32_t, 12> months{};
    months.fill(-1);
    r.status = read("(12i6)", {std::span<std::int32_t>(months)});
    r.values.assign(months.begin(), months.end());
  }
  return r;
}

class IndexedRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() / ("pdsi_indexed_" + std::to_string(::getpid()));
  }
  void TearDown() override { fs::remove(path_); }

  // Runs the same steps through the index and on a plain unit of the same
  // file; returns whether the file was indexed.
  bool expect_same(const std::string& text, const std::vector<Step>& steps) {
    std::ofstream(path_, std::ios::binary) << text;
    textio::open_read(kIndexedUnit, path_.string(), textio::UnendedLine::ends_file);
    textio::open_read(kPlainUnit, path_.string(), textio::UnendedLine::ends_file);
    pdsi::IndexedRecords records(kIndexedUnit, kBlock);
    const textio::Branches branches{.error = true, .end = true};
    for (std::size_t n = 0; n < steps.size(); ++n) {
      const Result indexed = take(
          steps[n], [&](std::string_view f, auto items) { return records.read(f, items); },
          [&] { return records.skip(); });
      const Result plain = take(
          steps[n],
          [&](std::string_view f, auto items) {
            return textio::read(kPlainUnit, f, items, branches);
          },
          [&] { return textio::skip_record(kPlainUnit, branches); });
      EXPECT_EQ(indexed, plain) << "step " << n;
    }
    textio::close(kIndexedUnit);
    textio::close(kPlainUnit);
    return records.indexed();
  }

  fs::path path_;
};

// A scan that takes some blocks and passes over others, and reads on past
// the end of the file.
std::vector<Step> scan(int blocks_to_visit) {
  std::vector<Step> steps;
  for (int b = 0; b < blocks_to_visit; ++b) {
    steps.push_back(Step::header);
    for (int y = 0; y < 3; ++y) steps.push_back(b % 3 == 1 ? Step::skip : Step::year);
  }
  return steps;
}

TEST_F(IndexedRecordsTest, SameAsTheUnitOnIndexedFiles) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::string many = blocks(3000);  // records cross many chunks
  std::string bad_header = blocks(6);
  bad_header.replace(bad_header.find("cell      ") + 40, 1, "x");  // in the latitude field
  std::string bad_year = blocks(6);
  bad_year.replace(bad_year.find('\n') + 5, 1, ".");
  const Case cases[] = {
      {"LF", blocks(5)},
      {"CR LF", blocks(5, "\r\n")},
      {"CR LF, short records",
       blocks(2, "\r\n") + header(1, 2, "3", "4") + "\r\n    12\r\n  7\r\n"},
      {"many blocks", many},
      {"last line without its line end", blocks(3) + header(9, 9, "1", "2")},
      {"block cut short", blocks(4).substr(0, blocks(4).size() - 2 * 73)},
      {"short and empty lines", blocks(2) + "\n  1\n\n" + header(1, 2, "3", "4") + "\n"},
      {"unreadable header", bad_header},
      {"unreadable year record", bad_year},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(expect_same(c.text, scan(c.text.size() > 100000 ? 3001 : 8)));
  }
}

TEST_F(IndexedRecordsTest, FilesTheUnitReadsDifferentlyAreLeftToIt) {
  std::string tab = blocks(5);
  tab.insert(tab.find('\n') + 3, "\t");
  std::string lone_cr = blocks(5);
  lone_cr.insert(10, "\r");
  EXPECT_FALSE(expect_same(tab, scan(6)));
  EXPECT_FALSE(expect_same(lone_cr, scan(6)));
}

}  // namespace
}  // namespace terravex
