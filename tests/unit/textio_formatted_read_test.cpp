// Formatted input: fixed fields, commas that end a field early, records
// shorter than their fields, A into variables shorter and longer than the
// field, slashes, the error branch, and internal records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "textio/textio.h"
#include "textio_test_support.h"

namespace {

using textio::InItem;
using textio::ReadStatus;
using textio::detail::IoFailure;
using textio::detail::Reason;
using textio_test::GivenRecords;

// The span points into the initializer list's storage, which lives until formatted_read returns.
void read(GivenRecords& records, std::string_view format, std::initializer_list<InItem> items) {
  textio::detail::formatted_read(records, format,
                                 std::span<const InItem>(items.begin(), items.size()));
}

// Reads a single record and returns the reason of the IoFailure thrown. When nothing is thrown it
// records a test failure and returns Reason::system, which none of the callers expect, so their
// comparison fails too.
Reason failure_of(std::string record, std::string_view format,
                  std::initializer_list<InItem> items) {
  GivenRecords records{record};
  try {
    read(records, format, items);
  } catch (const IoFailure& failure) {
    return failure.reason;
  }
  ADD_FAILURE() << format << " on '" << record << "' did not fail";
  return Reason::system;
}

// A field takes exactly w characters, so "123" under i2 gives 12, "35" under i1 gives 3, and
// "1950xyz" under i4 gives 1950. Blanks inside a field are skipped, so " 1 2 " under i5 is 12. An
// empty or short record reads as blanks, giving 0, and a lone "-" also gives 0. A comma ends the
// field early, so "3,999" under i5 gives 3.
TEST(FormattedRead, FixedFieldAnswers) {
  struct Case {
    const char* format;
    const char* line;
    std::int32_t expected;
  };
  const Case cases[] = {{"(i2)", "7", 7},      {"(i2)", " 7", 7},         {"(i2)", "7 ", 7},
                        {"(i2)", "", 0},       {"(i2)", "12", 12},        {"(i2)", "123", 12},
                        {"(i1)", "35", 3},     {"(i4)", "1950xyz", 1950}, {"(i4)", "-", 0},
                        {"(i5)", " 1 2 ", 12}, {"(i5)", "3,999", 3},      {"(I4)", "+12", 12}};
  for (const Case& c : cases) {
    // The sentinel -7 shows the read stored a value, also where the expected value is 0.
    std::int32_t value = -7;
    GivenRecords records{c.line};
    read(records, c.format, {&value});
    EXPECT_EQ(value, c.expected) << c.format << " '" << c.line << "'";
  }
}

// Any character that is not a digit, a blank or a leading sign fails, and "1-" shows a sign after
// digits fails too. The variable keeps -7 on failure. 99999 does not fit an int16_t, so it fails
// with integer_overflow.
TEST(FormattedRead, BadIntegerFieldsFailAndKeepTheVariable) {
  std::int32_t value = -7;
  for (const char* line : {"x1", "1.", "**", "1-"}) {
    EXPECT_EQ(failure_of(line, "(i2)", {&value}), Reason::illegal_character) << line;
  }
  EXPECT_EQ(value, -7);
  std::int16_t small = -7;
  EXPECT_EQ(failure_of("99999", "(i5)", {&small}), Reason::integer_overflow);
  EXPECT_EQ(small, -7);
}

// Without a point, d places it d digits from the right: f6.1 reads "   125" as 12.5 and f6.2 reads
// "  -125" as -1.25. A point in the field wins over d. An exponent may start with e, d or just a
// sign: "  15-1" is 1.5 times ten to the -1, which is 0.15. "2," stops at the comma and gives 0.2.
TEST(FormattedRead, RealFields) {
  struct Case {
    const char* format;
    const char* line;
    float expected;
  };
  const Case cases[] = {{"(f6.1)", "   125", 12.5f},  {"(f6.2)", "  -125", -1.25f},
                        {"(f6.1)", " 12.75", 12.75f}, {"(f8.1)", "  1.5e2", 150.0f},
                        {"(f8.1)", " 15d+1", 15.0f},  {"(f6.1)", "  15-1", 0.15f},
                        {"(f6.1)", "", 0.0f},         {"(f6.1)", "2,", 0.2f}};
  for (const Case& c : cases) {
    float value = -7;
    GivenRecords records{c.line};
    read(records, c.format, {&value});
    EXPECT_FLOAT_EQ(value, c.expected) << c.format << " '" << c.line << "'";
  }
  // The two six-column fields are "  -inf" and "   nan", so these spellings are accepted.
  float value = -7;
  GivenRecords special{"  -inf   nan"};
  float other = -7;
  read(special, "(2f6.1)", {&value, &other});
  EXPECT_TRUE(std::isinf(value) && value < 0);
  EXPECT_TRUE(std::isnan(other));
  EXPECT_EQ(failure_of("1.5x", "(f6.1)", {&value}), Reason::illegal_character);
}

// The comma ends each i5 field where it stands, and the next field starts just after it. "1,"
// gives 1, "22," gives 22, and "  333" fills the last five columns.
TEST(FormattedRead, CommaEndsAFieldEarly) {
  std::int32_t v[3] = {};
  GivenRecords records{"1,22,  333"};
  read(records, "(3i5)", {std::span<std::int32_t>(v)});
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 22);
  EXPECT_EQ(v[2], 333);
}

// "a" with no width takes the variable's length, so eight characters are read and an empty record
// gives blanks. Under a4, "abcd" into two characters keeps the last two. The short "ab" is padded
// to "ab  ", so its last two are blanks. Under a2, "ab" into four characters is left-aligned and
// padded with blanks.
TEST(FormattedRead, CharacterFields) {
  char eight[8];
  GivenRecords longer{"abcdefghijk"};
  read(longer, "(a)", {std::span<char>(eight)});
  EXPECT_EQ(std::string_view(eight, 8), "abcdefgh");
  GivenRecords empty{""};
  read(empty, "(a)", {std::span<char>(eight)});
  EXPECT_EQ(std::string_view(eight, 8), "        ");
  char two[2];
  GivenRecords last{"abcd"};
  read(last, "(a4)", {std::span<char>(two)});
  EXPECT_EQ(std::string_view(two, 2), "cd");  // a shorter variable takes the last characters
  GivenRecords short_record{"ab"};
  read(short_record, "(a4)", {std::span<char>(two)});
  EXPECT_EQ(std::string_view(two, 2), "  ");
  char four[4];
  GivenRecords wide{"ab"};
  read(wide, "(a2)", {std::span<char>(four)});
  EXPECT_EQ(std::string_view(four, 4), "ab  ");
}

TEST(FormattedRead, OnlyTheWantedFieldsAreConverted) {
  // The passed-over fields hold what would fail if they were converted.
  std::string record(1700, '*');
  record += "    1   -2    3";
  std::int16_t values[3] = {};
  GivenRecords records{record};
  // 1700x moves past the asterisks without converting them, and blanks before the counts are
  // skipped.
  read(records, "( 1700x,    3i5)", {std::span<std::int16_t>(values)});
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], -2);
  EXPECT_EQ(values[2], 3);
  // A record shorter than its fields reads blanks: zeros.
  std::int16_t more[2] = {-7, -7};
  GivenRecords shorter{"    4"};
  read(shorter, "(2i5)", {std::span<std::int16_t>(more)});
  EXPECT_EQ(more[0], 4);
  EXPECT_EQ(more[1], 0);
}

// The record holds the values 1 to 720, five columns each. The first 20i5 covers columns 1 to 100.
// 3400x then reaches column 3501, where value 701 starts (700 × 5 = 3500), and the second 20i5
// reads 701 to 720.
TEST(FormattedRead, WrappedRowFormat) {
  std::string record;
  for (int k = 1; k <= 720; ++k) {
    char field[6];
    std::snprintf(field, sizeof field, "%5d", k);
    record += field;
  }
  std::int16_t row[40] = {};
  GivenRecords records{record};
  read(records, "(   20i5, 3400x,   20i5)", {std::span<std::int16_t>(row)});
  EXPECT_EQ(row[0], 1);
  EXPECT_EQ(row[19], 20);
  EXPECT_EQ(row[20], 701);
  EXPECT_EQ(row[39], 720);
}

// "/" moves to the next record: "(i1/i1)" reads 1 and 2 from two records. Each read starts a new
// record, so "()" consumes "3" and the next "(i1)" reads "4".
TEST(FormattedRead, RecordsTakenAndPassedOver) {
  std::int32_t a = 0, b = 0;
  GivenRecords records{"1", "2", "3", "4"};
  read(records, "(i1/i1)", {&a, &b});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  read(records, "()", {});  // a read with no variables passes over one record
  read(records, "(i1)", {&a});
  EXPECT_EQ(a, 4);
  // Reversion takes the next record.
  std::int32_t v[2] = {};
  GivenRecords two{"5", "6"};
  // The format has one i1 for two elements, so reversion reads v[0] from "5" and v[1] from "6".
  read(two, "(i1)", {std::span<std::int32_t>(v)});
  EXPECT_EQ(v[1], 6);
}

// The counts are written into the blank slots of rfmt, five characters each, giving a repeat count
// of 0 in the last group. read_internal returns ReadStatus::error instead of throwing.
TEST(FormattedRead, ZeroRepeatCountTakesTheErrorBranch) {
  std::int16_t row[4] = {-7, -7, -7, -7};
  char rfmt[] = "(     i5,     x,     i5)";
  textio::write_internal(std::span<char>(rfmt + 1, 5), "(i5)", {std::int64_t{2}});
  textio::write_internal(std::span<char>(rfmt + 9, 5), "(i5)", {std::int64_t{5}});
  textio::write_internal(std::span<char>(rfmt + 16, 5), "(i5)", {std::int64_t{0}});
  EXPECT_EQ(std::string_view(rfmt), "(    2i5,    5x,    0i5)");
  EXPECT_EQ(textio::read_internal("    1    2", rfmt, {std::span<std::int16_t>(row)}, {true, true}),
            ReadStatus::error);
  EXPECT_EQ(row[0], -7);  // failed as it started: nothing was read
}

// read_internal treats the string as one record. In the second read the slash asks for a second
// record that does not exist, so it returns end: a already holds 1 and b keeps -7. write_internal
// fills its whole span: i3 of -1 in eight characters writes " -1" and blanks the other five.
TEST(FormattedRead, InternalRecords) {
  char one[1];
  EXPECT_EQ(textio::read_internal("xyz", "(a1)", {std::span<char>(one)}), ReadStatus::done);
  EXPECT_EQ(one[0], 'x');
  std::int32_t a = 0, b = -7;
  EXPECT_EQ(textio::read_internal("1", "(i1/i1)", {&a, &b}, {true, true}), ReadStatus::end);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -7);
  char slice[5];
  textio::write_internal(std::span<char>(slice), "(i5)", {std::int64_t{60}});
  EXPECT_EQ(std::string_view(slice, 5), "   60");
  char wide[8];
  textio::write_internal(std::span<char>(wide), "(i3)", {std::int64_t{-1}});
  EXPECT_EQ(std::string_view(wide, 8), " -1     ");
}

}  // namespace
