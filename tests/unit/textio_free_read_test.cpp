// Free-form input: separators, blank records, nulls, the slash, r*v, quoted
// and unquoted character values, and the integer, real and logical rules.
// Sentinel-filled variables show what a null or a slash leaves alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "textio/textio.h"
#include "textio_test_support.h"

namespace {

using textio::InItem;
using textio::detail::IoFailure;
using textio::detail::Reason;
using textio_test::GivenRecords;

// The span points into the list's storage, which lives until free_read returns.
void read_free(GivenRecords& records, std::initializer_list<InItem> items) {
  textio::detail::free_read(records, std::span<const InItem>(items.begin(), items.size()));
}

// Takes the records by value, so each call works on its own copy. It returns Reason::system, which
// none of the callers expect, when nothing is thrown.
Reason failure_of(GivenRecords records, std::initializer_list<InItem> items) {
  try {
    read_free(records, items);
  } catch (const IoFailure& failure) {
    return failure.reason;
  }
  ADD_FAILURE() << "no failure";
  return Reason::system;
}

// Empty and blank records are passed over. Commas, blanks and tabs separate values. v[5] takes 6
// from the fifth record, so five records are taken and "7" is never read.
TEST(FreeRead, SeparatorsAndRecords) {
  GivenRecords records{"", "   ", " 1,2 , 3", "4\t5", "6 7"};
  std::int32_t v[6] = {};
  read_free(records, {std::span<std::int32_t>(v)});
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], 3);
  EXPECT_EQ(v[3], 4);
  EXPECT_EQ(v[5], 6);
  EXPECT_EQ(records.taken(), 5u);
}

// A comma with no value before it is a null, and a null leaves its variable as it was: ",5,,8"
// leaves a and c at -7.
TEST(FreeRead, NullValuesKeepEarlierValues) {
  std::int32_t a = -7, b = -7, c = -7, d = -7;
  GivenRecords nulls{",5,,8"};
  read_free(nulls, {&a, &b, &c, &d});
  EXPECT_EQ(a, -7);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(c, -7);
  EXPECT_EQ(d, 8);
}

// The slash ends the read, so "2 3" is not read and b and c keep -7.
TEST(FreeRead, SlashKeepsTheRest) {
  std::int32_t a = -7, b = -7, c = -7;
  GivenRecords records{"1 / 2 3"};
  read_free(records, {&a, &b, &c});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -7);
  EXPECT_EQ(c, -7);
}

// "3*4" gives 4 to v[0] through v[2], and "2*" is two nulls that leave v[3] and v[4] at -7. A
// repeat count also covers a quoted value: 'a''b' becomes a'b in both three-character variables,
// and then 9 is read.
TEST(FreeRead, RepeatCounts) {
  std::int32_t v[5] = {-7, -7, -7, -7, -7};
  GivenRecords records{"3*4 2*"};
  read_free(records, {std::span<std::int32_t>(v)});
  EXPECT_EQ(v[0], 4);
  EXPECT_EQ(v[2], 4);
  EXPECT_EQ(v[3], -7);
  EXPECT_EQ(v[4], -7);
  char text[3];
  std::int32_t after = 0;
  GivenRecords quoted{"2*'a''b' 9"};
  std::span<char> first(text, 3);
  char second_text[3];
  read_free(quoted, {first, std::span<char>(second_text, 3), &after});
  EXPECT_EQ(std::string_view(text, 3), "a'b");
  EXPECT_EQ(std::string_view(second_text, 3), "a'b");
  EXPECT_EQ(after, 9);
}

// A count of zero and a count too large to hold both fail with illegal_repeat_count.
TEST(FreeRead, BadRepeatCountsFail) {
  std::int32_t a = 0;
  EXPECT_EQ(failure_of(GivenRecords{"0*5"}, {&a}), Reason::illegal_repeat_count);
  EXPECT_EQ(failure_of(GivenRecords{"99999999999999999999*5"}, {&a}), Reason::illegal_repeat_count);
}

// The count of two billion is more than the two variables. Each takes 3 and the read still
// succeeds.
TEST(FreeRead, HugeRepeatIsCountedNotExpanded) {
  std::int32_t a = 0, b = 0;
  GivenRecords records{"2000000000*3"};
  read_free(records, {&a, &b});
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);
}

// The unquoted "no" into one character keeps "n". A quoted value keeps its comma and blank. A
// doubled quote gives one quote, and the value ends at its closing quote, so "z" is not taken. An
// unquoted value ends at a comma, so "abc" is padded to six.
TEST(FreeRead, CharacterValues) {
  char one[1];
  char four[4];
  char eight[8];
  GivenRecords records{"no 'a, b' \"x\"\"y\"z"};
  read_free(records, {std::span<char>(one), std::span<char>(four), std::span<char>(eight)});
  EXPECT_EQ(std::string_view(one, 1), "n");
  EXPECT_EQ(std::string_view(four, 4), "a, b");
  EXPECT_EQ(std::string_view(eight, 8), "x\"y     ");
  char word[6];
  GivenRecords unquoted{"abc,def"};
  read_free(unquoted, {std::span<char>(word)});
  EXPECT_EQ(std::string_view(word, 6), "abc   ");
}

// Only digits with an optional sign are accepted. A point, letters, an exponent, quotes or a lone
// sign fail with illegal_character. 40000 does not fit an int16_t, so it fails with
// integer_overflow.
TEST(FreeRead, Integers) {
  std::int32_t a = 0;
  std::int16_t s = 0;
  GivenRecords records{"+12 -3"};
  read_free(records, {&a, &s});
  EXPECT_EQ(a, 12);
  EXPECT_EQ(s, -3);
  for (const char* bad : {"2.5", "2a", "a", "1e3", "'7'", "-", "+"}) {
    EXPECT_EQ(failure_of(GivenRecords{bad}, {&a}), Reason::illegal_character) << bad;
  }
  EXPECT_EQ(failure_of(GivenRecords{"40000"}, {&s}), Reason::integer_overflow);
}

// A lone point reads as 0. The exponent may start with e, E, d or D, or with just a sign, so
// "1.5-1" is 0.15. Trailing letters, a second point, a missing mantissa and an exponent letter
// without digits all fail.
TEST(FreeRead, Reals) {
  struct Case {
    const char* text;
    float expected;
  };
  const Case cases[] = {{"45", 45.0f},     {"-10.", -10.0f},  {".", 0.0f},      {"1.5e2", 150.0f},
                        {"1.5D-1", 0.15f}, {"2.5E+1", 25.0f}, {"1.5-1", 0.15f}, {"+.5", 0.5f}};
  for (const Case& c : cases) {
    float x = -7;
    GivenRecords records{c.text};
    read_free(records, {&x});
    EXPECT_EQ(x, c.expected) << c.text;
  }
  float x = 0;
  GivenRecords special{"-Inf nan"};
  float y = 0;
  read_free(special, {&x, &y});
  EXPECT_TRUE(std::isinf(x) && x < 0);
  EXPECT_TRUE(std::isnan(y));
  EXPECT_EQ(failure_of(GivenRecords{"12.5abc"}, {&x}), Reason::illegal_character);
  EXPECT_EQ(failure_of(GivenRecords{"1.2.3"}, {&x}), Reason::illegal_character);
  EXPECT_EQ(failure_of(GivenRecords{"e5"}, {&x}), Reason::illegal_character);
  EXPECT_EQ(failure_of(GivenRecords{"1e"}, {&x}), Reason::illegal_character);
}

// An optional leading point is skipped, and only a first letter t or T gives true. Anything else
// gives false, including "yes", "y" and "1". Each value starts as the opposite of its expected
// result, so every case must store a value.
TEST(FreeRead, Logicals) {
  struct Case {
    const char* text;
    bool expected;
  };
  const Case cases[] = {{"t", true},  {"T", true},  {"true", true}, {".true.", true},
                        {".T", true}, {"f", false}, {"no", false},  {"yes", false},
                        {"y", false}, {"1", false}, {".f.", false}};
  for (const Case& c : cases) {
    bool value = !c.expected;
    GivenRecords records{c.text};
    read_free(records, {&value});
    EXPECT_EQ(value, c.expected) << c.text;
  }
}

// Each read starts a new record, so the "9" left in the first record is dropped.
TEST(FreeRead, RestOfTheRecordIsIgnored) {
  std::int32_t a = 0, b = 0;
  GivenRecords records{"2 9", "5"};
  read_free(records, {&a});
  EXPECT_EQ(a, 2);
  read_free(records, {&b});
  EXPECT_EQ(b, 5);
}

// The second record is blank, so the records run out before b is read and the read fails with
// end_of_file. With no records at all, c keeps -7.
TEST(FreeRead, EndOfRecordsInTheMiddleOfTheList) {
  std::int32_t a = -7, b = -7;
  GivenRecords records{"1", "   "};
  EXPECT_EQ(failure_of(records, {&a, &b}), Reason::end_of_file);
  std::int32_t c = -7;
  GivenRecords none{};
  EXPECT_EQ(failure_of(none, {&c}), Reason::end_of_file);
  EXPECT_EQ(c, -7);
}

// The answer string is one record. "1,5." stops at the comma because there is only one item,
// giving 1. Trailing letters give error and leave x unchanged, and an all-blank answer gives end.
TEST(FreeRead, InternalRecordOfAnAnswer) {
  struct Case {
    const char* answer;
    float expected;
  };
  const Case cases[] = {
      {"45.5    ", 45.5f}, {"-10.    ", -10.0f}, {".       ", 0.0f}, {"1,5.    ", 1.0f}};
  for (const Case& c : cases) {
    float x = -7;
    EXPECT_EQ(textio::read_free_internal(c.answer, {&x}, {true, true}), textio::ReadStatus::done);
    EXPECT_EQ(x, c.expected) << c.answer;
  }
  float x = -7;
  EXPECT_EQ(textio::read_free_internal("12.5abc ", {&x}, {true, true}), textio::ReadStatus::error);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(textio::read_free_internal("        ", {&x}, {true, true}), textio::ReadStatus::end);
}

}  // namespace
