// Free-form output: the leading blank, the spacing of numbers and character
// values, and reals in fixed form (six significant digits) or exponent form
// (seven).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "textio/free_format.h"
#include "textio_test_support.h"

namespace {

using textio_test::float_from_bits;
using textio_test::free_form;
using Int = std::int64_t;
using Text = std::string_view;

// Writes one real's text without the record's spacing. -179.75 gives "179.750", so the sign is not
// part of this text.
std::string real_text(float x) {
  textio::detail::GrowBuffer buffer;
  textio::detail::write_free_real_text(buffer, x);
  return std::string(buffer.view());
}

// Below one million after rounding and from 0.1 up, fixed form with six significant digits is
// used: 10.25 gives "10.2500" and 123456 gives "123456.". Other values use exponent form with
// seven digits, so 0.05 gives "5.000000E-02". Rounding picks the form: 0.09999996 rounds to
// 0.100000 and stays fixed, and 999999.5 rounds to one million and goes to exponent form. Zero,
// also negative zero, is "0.000000".
TEST(FreeWrite, RealForms) {
  struct Case {
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {-179.75f, "179.750"},
      {0.25f, "0.250000"},
      {1.5f, "1.50000"},
      {0.05f, "5.000000E-02"},
      {10.25f, "10.2500"},
      {1.234567f, "1.23457"},
      {0.0123f, "1.230000E-02"},
      {0.5f, "0.500000"},
      {123456.0f, "123456."},
      {9.9999997f, "10.0000"},
      {0.09999996f, "0.100000"},
      {0.0999999f, "9.999990E-02"},
      {0.09f, "9.000000E-02"},
      {1000000.0f, "1.000000E+06"},
      {999999.0f, "999999."},
      {99999.99f, "100000."},
      {999999.5f, "9.999995E+05"},
      {0.0f, "0.000000"},
      {-0.0f, "0.000000"},
      {1.0e-45f, "1.401298E-45"},
      {3.4028235e38f, "3.402823E+38"},
      {0.1f, "0.100000"},
      {2.5f, "2.50000"},
  };
  for (const Case& c : cases) EXPECT_EQ(real_text(c.value), c.expected) << c.value;
}

// The record starts with one blank and each number is set off with blanks. Texts are written as
// they are, with no blank between them. An empty list writes only the leading blank.
TEST(FreeWrite, RecordLayout) {
  EXPECT_EQ(free_form({Text("# Ftest Comparison of Variance: "), Int{1901}, Text("-"), Int{1950},
                       Text(" "), Int{1951}, Text("-"), Int{2009}}),
            " # Ftest Comparison of Variance:   1901 -  1950    1951 -  2009\n");
  EXPECT_EQ(free_form({-179.75f, 0.25f, 1.5f, 0.05f}),
            "  -179.750  0.250000  1.50000  5.000000E-02\n");
  EXPECT_EQ(free_form({10.25f, -55.25f, 1.234567f, 0.0123f}),
            "   10.2500 -55.2500  1.23457  1.230000E-02\n");
  EXPECT_EQ(free_form({}), " \n");
  EXPECT_EQ(free_form({Text("ab "), Text("cd")}), " ab cd\n");  // no blank between texts
  EXPECT_EQ(free_form({Int{-5}, Text("x"), Int{0}}), "  -5 x  0\n");
  EXPECT_EQ(free_form({-0.0f}), "   0.000000\n");
}

TEST(FreeWrite, LongCharacterValueIsOneRecord) {
  std::string name = textio::fixed("cru.dat.TSF", 65);
  // The 23-character text after the leading blank, plus the 65-character name, gives the 89
  // characters.
  std::string record = free_form({Text("#   Lon.     Lat.      "), Text(name)});
  EXPECT_EQ(record.size(), 90u);  // 89 characters and the line end
  EXPECT_EQ(record, " #   Lon.     Lat.      " + name + "\n");
}

// The sign is written before INF and before NaN alike.
TEST(FreeWrite, InfinityAndNan) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(free_form({inf}), "   INF\n");
  EXPECT_EQ(free_form({-inf}), "  -INF\n");
  EXPECT_EQ(free_form({float_from_bits(0xFFC00000u)}), "  -NaN\n");
  EXPECT_EQ(free_form({float_from_bits(0x7FC00000u)}), "   NaN\n");
  // volatile keeps zero / zero from being worked out before the program runs.
  volatile float zero = 0.0f;
  EXPECT_EQ(free_form({zero / zero}), "  -NaN\n");
}

// Each array element is a separate value with its own spacing.
TEST(FreeWrite, ArraysGiveOneValuePerElement) {
  const std::int16_t values[3] = {1, -2, 3};
  EXPECT_EQ(free_form({std::span<const std::int16_t>(values)}), "   1 -2  3\n");
}

}  // namespace
