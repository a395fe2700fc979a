// The console: answers read free-form and from fixed fields, blank answers
// that answer nothing, the pause prompt, and the report for an unreadable or
// missing answer.
#include <gtest/gtest.h>

#include <cstdint>

#include "textio/textio.h"
#include "textio_test_support.h"

namespace {

using textio::kConsole;
using textio_test::run_child;

// Builds the three-line stderr report expected from a failing statement. The statement is the text
// of its start, such as "READ(UNIT=*".
std::string report(const char* reason, const char* statement) {
  return std::string("? Runtime Error:\n? ") + reason + "\n? " + statement + ",...\n";
}

// Asks for one integer free-form and echoes it.
void ask_number() {
  // The leading slash gives the blank line that begins every expected output. The '$' keeps the
  // echo on the prompt's line.
  textio::write(kConsole, "(/1x,'Select Data set: [1,2,3,4 or 5] ==> ',$)");
  // -7 stays when the answer assigns nothing, as for a lone comma or slash.
  std::int32_t choice = -7;
  textio::read_free(kConsole, {&choice});
  textio::write(kConsole, "(1x,'got',i3)", {std::int64_t{choice}});
}

TEST(Console, FreeFormAnswers) {
  struct Case {
    const char* input;
    const char* echoed;
  };
  // Blank lines are skipped until a value appears, values after the first are ignored, and a
  // carriage return before the line end is accepted.
  const Case cases[] = {
      {"2\n", " got  2\n"},   {"\n  \n\t\n3\n", " got  3\n"},
      {"2 9\n", " got  2\n"}, {" 4,5\n", " got  4\n"},
      {",\n", " got -7\n"},   {"/\n", " got -7\n"},
      {"5\r\n", " got  5\n"}, {"3", " got  3\n"}};  // the last answer needs no line end
  for (const Case& c : cases) {
    // run_child runs the function in a child process with this text as its input and hands back
    // the exit status and both output streams.
    auto result = run_child(ask_number, c.input);
    EXPECT_EQ(result.status, 0) << c.input;
    EXPECT_EQ(result.out, std::string("\n Select Data set: [1,2,3,4 or 5] ==> ") + c.echoed)
        << c.input;
  }
}

TEST(Console, UnreadableOrMissingAnswersEndTheRun) {
  struct Case {
    const char* input;
    const char* reason;
  };
  // Reading "2.5" as an integer is refused. Lines holding only blanks count as no answer at all,
  // like empty input.
  const Case cases[] = {{"a\n", "Illegal character in numeric input"},
                        {"2.5\n", "Illegal character in numeric input"},
                        {"", "Attempt to read past end of file"},
                        {"\n\n   \n", "Attempt to read past end of file"}};
  for (const Case& c : cases) {
    auto result = run_child(ask_number, c.input);
    EXPECT_EQ(result.status, 255) << c.input;
    EXPECT_EQ(result.err, report(c.reason, "READ(UNIT=*")) << c.input;
  }
}

TEST(Console, FixedFieldAnswers) {
  // i2 takes "12" from "123" and drops the rest of that line, and each read starts a new line. The
  // unsized a fills all 8 characters, blanks included. The echo is written before the failing read
  // of "x1" ends the run with status 255.
  auto result = run_child(
      [] {
        std::int32_t number = -7;
        std::int32_t year = -7;
        char name[8];
        textio::read(kConsole, "(i2)", {&number});
        textio::read(kConsole, "(i4)", {&year});
        textio::read(kConsole, "(a)", {std::span<char>(name)});
        textio::write(kConsole, "(i3,i5,'[',a,']')",
                      {std::int64_t{number}, std::int64_t{year}, std::string_view(name, 8)});
        textio::read(kConsole, "(i2)", {&number});
      },
      "123\n1950\n  -10.5 and more\nx1\n");
  EXPECT_EQ(result.out, " 12 1950[  -10.5 ]\n");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, report("Illegal character in numeric input", "READ(UNIT=*"));
}

// Each pause writes its text after one leading blank and consumes one whole line, whatever it
// holds. So "some text 99" and the empty line go to the pauses and "4" goes to ask_number.
TEST(Console, PauseShowsItsTextAndIgnoresTheAnswer) {
  auto result = run_child(
      [] {
        textio::pause(" Hit Return to Continue");
        textio::pause("          Hit RETURN to continue");
        ask_number();
        textio::pause(" Hit Return to quit");
      },
      "some text 99\n\n4\n");
  EXPECT_EQ(result.out,
            "  Hit Return to Continue\n"
            "           Hit RETURN to continue\n"
            "\n Select Data set: [1,2,3,4 or 5] ==>  got  4\n"
            "  Hit Return to quit\n");
  EXPECT_EQ(result.status, 255);  // the last pause found no line
  EXPECT_EQ(result.err, report("Attempt to read past end of file", "READ(UNIT=*"));
}

// Errors in internal records name UNIT=INTERNAL. An i6 field does not fit a 5-character record, so
// the write fails.
TEST(Console, InternalRecordErrorsNameTheInternalUnit) {
  auto coordinate = run_child(
      [] {
        float value = 0;
        textio::read_free_internal("12.5abc ", {&value});
      },
      "");
  EXPECT_EQ(coordinate.status, 255);
  EXPECT_EQ(coordinate.err, report("Illegal character in numeric input", "READ(UNIT=INTERNAL"));
  auto too_long = run_child(
      [] {
        char slice[5];
        textio::write_internal(std::span<char>(slice), "(i6)", {std::int64_t{1}});
      },
      "");
  EXPECT_EQ(too_long.status, 255);
  EXPECT_EQ(too_long.err, report("Attempt to write a record longer than specified record length",
                                 "WRITE(UNIT=INTERNAL"));
}

// A zero repeat count fails before anything is written: the 'a' ahead of it never reaches stdout.
TEST(Console, BadFormatWithoutBranchIsReported) {
  auto result = run_child([] { textio::write(kConsole, "(1x,'a',0i5)", {std::int64_t{1}}); }, "");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, report("Illegal repeat count", "WRITE(UNIT=*"));
}

}  // namespace
