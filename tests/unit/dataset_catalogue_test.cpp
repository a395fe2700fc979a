// The catalogue tables against their own menus and help texts: a row that
// opens another file than the help text names, or a last year that is not the
// one the menu shows, is a typo no transcript test would single out.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "extract/dataset.h"

namespace terravex::dataset {
namespace {

// The text between the apostrophes of each literal of a format.
std::string literal_text(std::string_view format) {
  std::string text;
  bool inside = false;
  for (char c : format) {
    if (c == '\'') {
      inside = !inside;
    } else if (inside) {
      text += c;
    }
  }
  return text;
}

// The menu line of `choice` ("[7] ..."), or "" when the menu has none.
std::string menu_line(const DataSet& set, std::int32_t choice) {
  const std::string tag = "[" + std::to_string(choice) + "]";
  for (std::string_view format : set.variable_menu) {
    const std::string text = literal_text(format);
    if (text.find(tag) != std::string::npos) return text;
  }
  return "";
}

std::set<std::string> names_in(std::span<const std::string_view> formats) {
  std::set<std::string> names;
  for (std::string_view format : formats) {
    const std::string text = literal_text(format);
    names.insert(text.substr(text.find_first_not_of(' ')));
  }
  return names;
}

class EveryDataSet : public ::testing::TestWithParam<int> {
 protected:
  const DataSet& set() const { return *data_set(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryDataSet, ::testing::Range(1, 6));

TEST_P(EveryDataSet, IsFoundByItsNumber) {
  ASSERT_NE(data_set(GetParam()), nullptr);
  EXPECT_EQ(set().cru, GetParam());
}

TEST_P(EveryDataSet, ChoicesAreUniqueAndZeroIsTheExit) {
  std::set<std::int32_t> seen;
  for (const CatalogueRow& row : set().catalogue) {
    EXPECT_GT(row.choice, 0);
    EXPECT_TRUE(seen.insert(row.choice).second) << "choice " << row.choice << " twice";
    EXPECT_EQ(find_row(set(), row.choice), &row);
  }
  EXPECT_EQ(find_row(set(), 0), nullptr);
  EXPECT_FALSE(menu_line(set(), 0).empty()) << "no exit row on the menu";
}

// The menu lists exactly the rows marked as on it, and each listed row's last
// year is the one its menu line shows ("1901-2002" for TS3.0's cloud cover).
TEST_P(EveryDataSet, MenuShowsEachListedRowWithItsLastYear) {
  for (const CatalogueRow& row : set().catalogue) {
    const std::string line = menu_line(set(), row.choice);
    if (!row.on_menu) {
      EXPECT_EQ(line, "") << "choice " << row.choice;
      EXPECT_EQ(row.last_year, set().last_year) << "an unlisted choice keeps the release's year";
      continue;
    }
    ASSERT_NE(line, "") << "choice " << row.choice;
    std::smatch years;
    ASSERT_TRUE(std::regex_search(line, years, std::regex("1901-(\\d{4})"))) << line;
    EXPECT_EQ(std::stoi(years[1]), row.last_year) << line;
  }
  for (std::int32_t choice = 1; choice <= 99; ++choice) {
    if (!menu_line(set(), choice).empty()) {
      EXPECT_NE(find_row(set(), choice), nullptr) << "menu offers " << choice << " without a row";
    }
  }
}

// Every condensed file a row opens is named by the help text, and the raw
// list names the same files before condensing.
TEST_P(EveryDataSet, HelpTextNamesTheFilesTheRowsOpen) {
  const std::set<std::string> expected = names_in(set().condenser_help.expected_files);
  const std::set<std::string> raw = names_in(set().raw_file_list.records.subspan(1));
  std::set<std::string> condensed_raw;
  for (const std::string& name : raw) condensed_raw.insert(name + ".new");
  EXPECT_EQ(expected, condensed_raw);
  for (const CatalogueRow& row : set().catalogue) {
    if (row.infl.ends_with(".dat.new")) {
      EXPECT_TRUE(expected.contains(std::string(row.infl))) << row.infl;
    }
  }
}

// Frost-day frequency is the one variable scaled by 0.01; it and scPDSI carry
// the two-decimal label. Only the data sets after TS3.0 have the scPDSI notice.
TEST_P(EveryDataSet, ScaleAndFormatLabelFollowTheVariable) {
  for (const CatalogueRow& row : set().catalogue) {
    const bool frost = row.dattype.ends_with("frs.");
    const bool scpdsi = row.dattype == "scPDSI.dat. ";
    EXPECT_FLOAT_EQ(row.mult, frost ? 0.01f : 0.1f) << row.dattype;
    EXPECT_EQ(row.rfmt, frost || scpdsi ? "RFMT=(1x,i4,12f6.2)" : "RFMT=(1x,i4,12f6.1)")
        << row.dattype;
    EXPECT_EQ(row.dattype.size(), 12u) << row.dattype;
    EXPECT_LE(row.title.size(), 27u);
    EXPECT_LE(row.infl.size(), 65u);
    EXPECT_EQ(row.notice == MissingNotice::scpdsi_file, scpdsi && set().cru != 1) << row.infl;
  }
}

// A one-column answer can only choose 0 to 9; a two-column one reaches 99.
TEST_P(EveryDataSet, AnswerWidthCoversEveryChoice) {
  std::int32_t largest = 0;
  for (const CatalogueRow& row : set().catalogue) largest = std::max(largest, row.choice);
  EXPECT_EQ(set().answer_format, largest <= 9 ? "(i1)" : "(i2)");
}

TEST(DataSetLookup, NumbersOffTheMenuHaveNoDataSet) {
  EXPECT_EQ(data_set(0), nullptr);
  EXPECT_EQ(data_set(6), nullptr);
  EXPECT_EQ(data_set(-1), nullptr);
}

}  // namespace
}  // namespace terravex::dataset
