// Iw, Fw.d and A output, each case closed by ';' so trailing blanks show.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "textio/edit_int.h"
#include "textio/int_field.h"
#include "textio/io_error.h"
#include "textio/written_fields.h"
#include "textio_test_support.h"

namespace {

using textio_test::float_from_bits;
using textio_test::formatted;

// The expected text includes the ';' after the field and the line end.
struct IntCase {
  const char* format;
  std::int64_t value;
  const char* expected;
};

// A value that does not fit in w columns, minus sign included, fills the field with asterisks. For
// example, -10000 needs six columns, so i5 gives five asterisks.
TEST(EditInt, WritesRightAlignedOrAsterisks) {
  const IntCase cases[] = {
      {"(i6,';')", -999, "  -999;\n"},  {"(i4,';')", 2009, "2009;\n"},
      {"(i4,';')", 12345, "****;\n"},   {"(i5,';')", 0, "    0;\n"},
      {"(i5,';')", -10000, "*****;\n"}, {"(i5,';')", -9999, "-9999;\n"},
      {"(i1,';')", -1, "*;\n"},         {"(i10,';')", 2147483647, "2147483647;\n"},
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(formatted(c.format, {c.value}), c.expected) << c.format << " " << c.value;
  }
}

// What a field copied unchanged must equal: the value read from it with Iw
// and written back with the same width. Nothing when it cannot be read.
std::optional<std::int64_t> rewrites_to_itself(const std::string& field) {
  // read_int throws IoFailure on an unreadable field. A readable field that writes back
  // differently, such as "  +5" or " 012", also gives nothing.
  try {
    const std::int64_t value = textio::detail::read_int(field);
    textio::detail::GrowBuffer written;
    textio::detail::write_int(written, value, static_cast<int>(field.size()));
    if (written.view() == field) return value;
  } catch (const textio::detail::IoFailure&) {
  }
  return std::nullopt;
}

// All 4096 fields of four characters from the alphabet. in_written_form must accept exactly those
// that rewrite to themselves, and must set value to what was read. The count above 100 keeps the
// check from passing with no accepted field.
TEST(EditInt, WrittenFormIsWhatReadingAndWritingBackGivesUnchanged) {
  // Every field of four characters over an alphabet with the traps: blanks
  // (a blank field reads 0), signs, leading zeros, other characters.
  const std::string alphabet = " -+019x,";
  std::string field(4, ' ');
  int written_forms = 0;
  for (char a : alphabet)
    for (char b : alphabet)
      for (char c : alphabet)
        for (char d : alphabet) {
          field = {a, b, c, d};
          std::int64_t value = 12345;
          const bool copied = textio::in_written_form(field, value);
          const std::optional<std::int64_t> expected = rewrites_to_itself(field);
          ASSERT_EQ(copied, expected.has_value()) << "'" << field << "'";
          if (copied) {
            EXPECT_EQ(value, *expected) << "'" << field << "'";
            ++written_forms;
          }
        }
  EXPECT_GT(written_forms, 100);
  // And every value of a year record's field, as write_int lays it out.
  for (std::int64_t v = -99999; v <= 999999; ++v) {
    textio::detail::GrowBuffer written;
    textio::detail::write_int(written, v, 6);
    std::int64_t value = 0;
    ASSERT_TRUE(textio::in_written_form(written.view(), value)) << v;
    ASSERT_EQ(value, v);
  }
}

TEST(EditInt, SixColumnFieldsCopiedOnlyWhenInWrittenFormAndInRange) {
  // Every six-column field over an alphabet with the traps, against reading
  // and writing back, within the 16-bit range.
  const auto copied_by_rule = [](const std::string& field) {
    const std::optional<std::int64_t> value = rewrites_to_itself(field);
    return value && *value >= INT16_MIN && *value <= INT16_MAX;
  };
  const std::string alphabet = " -09x+";
  std::string field(6, ' ');
  std::size_t copied = 0;
  // Each code is read as six base-6 digits, lowest first, one alphabet character per column. This
  // covers all 46656 fields.
  for (std::size_t code = 0; code < 46656; ++code) {  // 6^6
    for (std::size_t i = 0, rest = code; i < 6; ++i, rest /= 6) field[i] = alphabet[rest % 6];
    const bool by_table = textio::i6_fields_in_written_form(field.data(), 1, INT16_MIN, INT16_MAX);
    ASSERT_EQ(by_table, copied_by_rule(field)) << "'" << field << "'";
    copied += by_table;
  }
  EXPECT_GT(copied, 20u);
  // The edges of the range, and a run where only the last field is wrong.
  for (const char* edge :
       {" 32767", " 32768", "-32768", "-32769", "999999", "-99999", "  9999", " -9999"}) {
    EXPECT_EQ(textio::i6_fields_in_written_form(edge, 1, INT16_MIN, INT16_MAX),
              copied_by_rule(edge))
        << edge;
  }
  // Four fields where only the last one differs. 32768 and -200 fall outside -100..100, and "   -9
  // " is not in written form because of its trailing blank.
  EXPECT_FALSE(textio::i6_fields_in_written_form("     1     2    -3 32768", 4, -100, 100));
  EXPECT_FALSE(textio::i6_fields_in_written_form("     1     2    -3  -200", 4, -100, 100));
  EXPECT_TRUE(textio::i6_fields_in_written_form("     1     2    -3   -99", 4, -100, 100));
  EXPECT_FALSE(textio::i6_fields_in_written_form("     1     2    -3   -9 ", 4, -100, 100));
}

struct RealCase {
  const char* format;
  float value;
  const char* expected;
};

// Fw.d drops the leading zero when w leaves no room for it, as ".250" in f4.3 shows. Where no room
// is left for the sign either, the result is asterisks. Zero and values rounding to zero print
// without a minus.
TEST(EditFixed, LayoutZeroAndSign) {
  const RealCase cases[] = {
      {"(f9.3,';')", -179.75f, " -179.750;"},
      {"(f9.3,';')", 0.25f, "    0.250;"},
      {"(f9.3,';')", -0.25f, "   -0.250;"},
      {"(f7.3,';')", -89.75f, "-89.750;"},
      {"(f6.2,';')", -90.0f, "-90.00;"},
      {"(f6.2,';')", -100.0f, "******;"},
      {"(f9.3,';')", -0.0004f, "    0.000;"},
      {"(f7.3,';')", 45.5f, " 45.500;"},
      {"(f8.2,';')", -179.75f, " -179.75;"},
      {"(f5.3,';')", 0.25f, "0.250;"},
      {"(f4.3,';')", 0.25f, ".250;"},
      {"(f5.3,';')", -0.25f, "-.250;"},
      {"(f4.3,';')", -0.25f, "****;"},
      {"(f9.3,';')", -0.0f, "    0.000;"},
      {"(f8.2,';')", 1234567.0f, "********;"},
      {"(f6.1,';')", 0.0f, "   0.0;"},
      {"(f2.0,';')", 0.4f, "0.;"},
      {"(f1.0,';')", 0.4f, ".;"},
      {"(f6.1,';')", 12.3f, "  12.3;"},
      {"(f12.1,';')", 1.0e9f, "1000000000.0;"},
      {"(f10.1,';')", 1.0e9f, "**********;"},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(formatted(c.format, {c.value}), std::string(c.expected) + "\n")
        << c.format << " " << c.value;
  }
}

// Ties round away from zero. 0.125 is exact in a float and becomes 0.13, and a carry such as
// 99.996 to 100.00 needs one more column, so f5.2 overflows.
TEST(EditFixed, TiesRoundHalfUpAndCarry) {
  const RealCase cases[] = {
      {"(f4.2,';')", 0.125f, "0.13;"},
      {"(f4.2,';')", 0.375f, "0.38;"},
      {"(f3.0,';')", 2.5f, " 3.;"},
      {"(f5.2,';')", -0.125f, "-0.13;"},
      {"(f6.2,';')", 99.996f, "100.00;"},
      {"(f5.2,';')", 99.996f, "*****;"},
      {"(f9.3,';')", -0.0005f, "   -0.001;"},
      {"(f4.1,';')", 9.96f, "10.0;"},
      // 9.95f is 9.9499998...: the digit after the first decimal is a 4.
      {"(f4.1,';')", 9.95f, " 9.9;"},
      // Only eight significant digits count: 0.3f is 0.30000001192...
      {"(f12.9,';')", 0.3f, " 0.300000010;"},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(formatted(c.format, {c.value}), std::string(c.expected) + "\n")
        << c.format << " " << c.value;
  }
}

// The first NaN prints with a minus and the second without. Infinities right-align as INF, and
// -INF does not fit three columns.
TEST(EditFixed, InfinityAndNanKeepTheirSign) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan_sign_bit = float_from_bits(0xFFC00000u);  // what 0/0 yields
  const float nan = float_from_bits(0x7FC00000u);
  EXPECT_EQ(formatted("(f7.3,';')", {nan_sign_bit}), "   -NaN;\n");
  EXPECT_EQ(formatted("(f7.3,';')", {nan}), "    NaN;\n");
  EXPECT_EQ(formatted("(f6.2,';')", {inf}), "   INF;\n");
  EXPECT_EQ(formatted("(f6.2,';')", {-inf}), "  -INF;\n");
  EXPECT_EQ(formatted("(f3.1,';')", {-inf}), "***;\n");
}

// A bare a writes every character, trailing blanks too. A narrower aw keeps the leftmost w
// characters, a wider one pads on the left, and fixed pads "x.TSF" on the right to 8 characters.
TEST(EditChars, FullLengthAndWidths) {
  EXPECT_EQ(formatted("(a,';')", {std::string_view("ab  ")}), "ab  ;\n");
  EXPECT_EQ(formatted("(a2,';')", {std::string_view("abcd")}), "ab;\n");
  EXPECT_EQ(formatted("(a6,';')", {std::string_view("abcd")}), "  abcd;\n");
  EXPECT_EQ(formatted("(1x,'Output is in file ',a,';')", {textio::fixed("x.TSF", 8)}),
            " Output is in file x.TSF   ;\n");
}

}  // namespace
