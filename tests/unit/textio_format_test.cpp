// Working through a format: literals, nX, slashes, "$", repeat counts,
// reversion, the stop at the first data descriptor without a value, and the
// formats that must fail before anything is written.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "textio/textio.h"
#include "textio_test_support.h"

namespace {

using textio::OutItem;
using textio_test::formatted;
using Int = std::int64_t;

// Each case is a format without data items. A leading "/" gives an empty first record, "//" after
// "1x" ends two records, and nX writes X blanks. A doubled quote inside a literal gives one quote,
// and double quotes need no doubling. The comma may be left out between a literal and the next
// descriptor, and a trailing comma before ")" is allowed. Text after the closing parenthesis is
// not read.
TEST(FormatWrite, LiteralsSkipsAndSlashes) {
  EXPECT_EQ(formatted("(/1x,'Select Data set:')", {}), "\n Select Data set:\n");
  EXPECT_EQ(formatted("(/1x,'START SEARCHING ##',/)", {}), "\n START SEARCHING ##\n\n");
  EXPECT_EQ(formatted("(1x,//,'a')", {}), " \n\na\n");
  EXPECT_EQ(formatted("(1x,/'Program Terminating')", {}), " \nProgram Terminating\n");
  EXPECT_EQ(formatted("(5x,'Lon.'4x,'Lat.',2x,'GridX')", {}), "     Lon.    Lat.  GridX\n");
  EXPECT_EQ(formatted("('it''s',';')", {}), "it's;\n");
  EXPECT_EQ(formatted("(1x,'a \".new\" b')", {}), " a \".new\" b\n");
  EXPECT_EQ(formatted("(3x)", {}), "   \n");  // blanks at the end are written
  EXPECT_EQ(formatted("(/1x,'End :',a,)", {std::string_view("f  ")}), "\n End :f  \n");
  EXPECT_EQ(formatted("()", {}), "\n");
  EXPECT_EQ(formatted("(i2) and what follows is ignored", {Int{5}}), " 5\n");
}

// "$" leaves out the record end, so nothing follows the prompt text, not even a newline.
TEST(FormatWrite, DollarLeavesTheRecordOpen) {
  EXPECT_EQ(formatted("(/1x,'Select: ==> ',$)", {}), "\n Select: ==> ");
}

// The span gives twelve values, one for each of the twelve i6 fields, each right-aligned in six
// columns. Descriptors may be upper case. Blanks inside a repeat count are skipped, so "1 0x"
// means ten blanks, and "1 i5" means one i5.
TEST(FormatWrite, RepeatCountsCaseAndBlanks) {
  const std::int16_t year[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -999};
  EXPECT_EQ(formatted("(1x,i4,12i6)", {Int{1901}, std::span<const std::int16_t>(year)}),
            " 1901     1     2     3     4     5     6     7     8     9    10    11  -999\n");
  EXPECT_EQ(formatted("(1X,I4,2F8.2,A)", {Int{7}, 1.5f, -2.0f, std::string_view("z")}),
            "    7    1.50   -2.00z\n");
  // A bare "x" counts as one blank, giving "    1" + " " + "    2".
  EXPECT_EQ(formatted("(     i5,     x,     i5)", {Int{1}, Int{2}}), "    1     2\n");
  EXPECT_EQ(formatted("(    2i5, 1 0x,  1 i5)", {Int{1}, Int{2}, Int{3}}),
            "    1    2              3\n");
}

// Output stops at the first data descriptor with no item left, so later literals are dropped. With
// one item, "(1x,'a',i2,'b',i2,'c')" writes " a 1b" and stops at the second i2. With no items, the
// literal before i2 is still written. Three values under 5i2 stop at the fourth i2, so ';' is
// never reached.
TEST(FormatWrite, StopsAtFirstDataDescriptorWithoutValue) {
  EXPECT_EQ(formatted("(1x,i10,' Grids Defined')", {Int{3}}), "          3 Grids Defined\n");
  EXPECT_EQ(formatted("(1x,'a',i2,'b',i2,'c')", {Int{1}}), " a 1b\n");
  EXPECT_EQ(formatted("(1x,'n=',i2)", {}), " n=\n");
  const std::int32_t three[3] = {1, 2, 3};
  EXPECT_EQ(formatted("(5i2,';')", {std::span<const std::int32_t>(three)}), " 1 2 3\n");
}

// When items outlast the format, the closing parenthesis ends the record and the format starts
// again. Five values taken in pairs give three records. The last record stops at its second i2,
// before '>'.
TEST(FormatWrite, ReversionStartsNewRecords) {
  const std::int32_t five[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(formatted("('<',2i2,'>')", {std::span<const std::int32_t>(five)}),
            "< 1 2>\n< 3 4>\n< 5\n");
}

// 720 fields of five columns make 3600 characters plus the newline, in one record.
TEST(FormatWrite, LongRecordsAreNeverCut) {
  std::vector<std::int32_t> row(720, -999);
  std::string record = formatted("(720i5)", {std::span<const std::int32_t>(row)});
  ASSERT_EQ(record.size(), 3601u);
  EXPECT_EQ(record.substr(3590), " -999 -999\n");
}

// BadFormat pairs a format with the reason its IoFailure must carry.
struct BadFormat {
  const char* format;
  textio::detail::Reason reason;
};

// Each format must throw with its reason and leave the sink empty. This shows the check runs
// before any literal is written: "(1x,'x',0i5)" would otherwise have written " x". The cases cover
// repeat counts of 0 and 32768, an unclosed or missing parenthesis, nested groups, e, f without
// decimals, an unclosed literal, and a format with no data descriptor while an item is given.
TEST(FormatWrite, BadFormatsFailBeforeWriting) {
  using textio::detail::Reason;
  const BadFormat cases[] = {
      {"(1x,'x',0i5)", Reason::illegal_repeat_count},
      {"(1x,'x',32768i5)", Reason::illegal_repeat_count},
      {"(0x,i5)", Reason::illegal_repeat_count},
      {"(1x,'x',i99999)", Reason::format_syntax},
      {"(i5", Reason::format_syntax},
      {"i5", Reason::format_syntax},
      {"(2(i5))", Reason::format_syntax},
      {"(e12.4)", Reason::format_syntax},
      {"(f5)", Reason::format_syntax},
      {"(1x,'abc)", Reason::format_syntax},
      {"(1x,'no data')", Reason::no_data_descriptor},
  };
  for (const BadFormat& c : cases) {
    textio_test::CaptureSink sink;
    const OutItem items[] = {Int{1}};
    try {
      textio::detail::formatted_write(sink, c.format, items);
      ADD_FAILURE() << c.format << " did not fail";
    } catch (const textio::detail::IoFailure& failure) {
      EXPECT_EQ(failure.reason, c.reason) << c.format;
    }
    EXPECT_EQ(sink.text(), "") << c.format;
  }
}

// An i edit given a character item throws rather than converting it.
TEST(FormatWrite, ItemTypeMustMatchItsEdit) {
  textio_test::CaptureSink sink;
  const OutItem items[] = {std::string_view("x")};
  EXPECT_THROW(textio::detail::formatted_write(sink, "(i5)", items), textio::detail::IoFailure);
}

}  // namespace
