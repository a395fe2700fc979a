#include <gtest/gtest.h>

#include <string>

#include "extract/stages.h"

namespace terravex {
namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }

struct CleanCase {
  std::string input;
  int size;
  std::string expected;
};

TEST(Stringclean, SqueezesBlanksOutOfTheFirstSizeCharacters) {
  // 65 characters, last one not a blank, three blanks earlier on.
  const std::string three_blanks = "ab cd  e" + std::string(54, 'x') + "z";
  const CleanCase cases[] = {
      {"ab cd  e" + blanks(57), 65, "abcde" + blanks(60)},
      {blanks(65), 65, blanks(65)},
      {std::string(65, 'q'), 65, std::string(65, 'q')},
      {three_blanks, 65, "abcde" + std::string(54, 'x') + "z" + blanks(3)},
      // Long runs of blanks take several passes; each pass drops one per run.
      {"a     b     c" + blanks(52), 65, "abc" + blanks(62)},
      {"  leading", 9, "leading  "},
      // Only the first SIZE characters are worked on.
      {"a b c", 3, "ab  c"},
      // Other white space is not a blank.
      {"a\tb c", 5, "a\tbc "},
      // SIZE below 2 changes nothing.
      {" a", 1, " a"},
      {" a", 0, " a"},
      {" a", -5, " a"},
      {" a", 2, "a "},
      // A name already squeezed stays as it is.
      {"ab.new  ", 8, "ab.new  "},
  };
  for (const auto& c : cases) {
    std::string s = c.input;
    stringclean(s, c.size);
    EXPECT_EQ(s, c.expected) << "input '" << c.input << "' size " << c.size;
  }
}

TEST(Stringclean, NeverReachesPastTheString) {
  std::string s = " ab";
  stringclean(s, 65);
  EXPECT_EQ(s, "ab ");
}

struct NameCase {
  std::string infl;
  std::string suffix;
  std::string expected;
};

TEST(OutputName, AppendsTheSuffixToTheFirstFortyCharacters) {
  const std::string stem41 = std::string(40, 'n') + "X";
  const NameCase cases[] = {
      {"cru_ts_3_10.1901.2009.tmp.dat.new", ".TSF", "cru_ts_3_10.1901.2009.tmp.dat.new.TSF"},
      {"cru_ts_3_10.1901.2009.tmp.dat.new", ".XY", "cru_ts_3_10.1901.2009.tmp.dat.new.XY"},
      {"cru_ts_3_10.1901.2009.tmp.dat.new", ".ftst", "cru_ts_3_10.1901.2009.tmp.dat.new.ftst"},
      {"world.scPDSI.dat", ".TSF", "world.scPDSI.dat.TSF"},
      // Characters beyond the 40th are lost before the suffix.
      {stem41, ".XY", std::string(40, 'n') + ".XY"},
      // Blanks inside the name go as well.
      {"my data.new", ".TSF", "mydata.new.TSF"},
  };
  for (const auto& c : cases) {
    const std::string infl = c.infl + blanks(65 - c.infl.size());
    const std::string name = output_name(infl, c.suffix);
    EXPECT_EQ(name, c.expected + blanks(65 - c.expected.size())) << c.infl << c.suffix;
  }
}

TEST(OutputName, NamesBothOutputsOfASearch) {
  State s;
  s.INFL = "world.scPDSI_2013.dat" + blanks(44);
  name_outputs(s);
  EXPECT_EQ(s.OUTFL, "world.scPDSI_2013.dat.TSF" + blanks(40));
  EXPECT_EQ(s.OUTFL2, "world.scPDSI_2013.dat.XY" + blanks(41));
  EXPECT_EQ(s.OUTFL3, blanks(65));
}

}  // namespace
}  // namespace terravex
