// The fast row copy against the plain one built on the text layer alone: on
// the same raw input both must leave the same condensed bytes, the same row
// count, MIN and MAX, the same DATA, and fail with the same report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "condense/fast_copy.h"
#include "condense/file_summary.h"
#include "condense/parallel_row_scanner.h"
#include "condense/plain_copy.h"
#include "condense/units.h"
#include "textio/os_file.h"
#include "textio/textio.h"
#include "textio_test_support.h"

namespace condense {
namespace {

namespace fs = std::filesystem;
using textio_test::read_file;
using textio_test::reading_at_refused;
using textio_test::reading_refused;
using textio_test::write_file;
using textio_test::writing_refused;

// Values that exercise every kind of "i5" field: blanks, signs, the widest
// that fit and the narrowest that do not.
constexpr std::int32_t kValueCycle[] = {
    -999, 0, 7, -7, 123, -45, 9999, -9999, 99999, 100000, -10000, 2147483647, -2147483647, 10000};

// `rows` rows of 720 values, `per_line` values on each line; a line length
// that does not divide 720 makes rows end inside lines. With a `width` the
// values stand right-aligned in columns of that width, as in the data files.
std::string rows_text(int rows, int per_line, int first = 0, std::size_t width = 0) {
  std::string text;
  int on_line = 0;
  for (int i = first; i < first + rows * kRowValues; ++i) {
    const std::string value = std::to_string(kValueCycle[i % std::size(kValueCycle)]);
    if (width > 0) text.append(width > value.size() ? width - value.size() : 1, ' ');
    text += value;
    if (++on_line == per_line) {
      text += '\n';
      on_line = 0;
    } else if (width == 0) {
      text += ' ';
    }
  }
  if (on_line != 0) text += '\n';
  return text;
}

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct Outcome {
  int status = -1;
  std::string report;     // the error output
  std::string condensed;  // the condensed file afterwards
  std::string summary;    // K, MIN, MAX and DATA, when the copy returned
};

// Runs one copy in a child process, as the program would: the report of a
// failure ends the process, so the parent only compares what is left.
Outcome run_copy(const fs::path& dir, bool fast, void (*fault)() = nullptr) {
  const std::string tag = fast ? "fast" : "plain";
  const fs::path raw = dir / "raw.dat";
  const fs::path condensed = dir / (tag + ".new");
  const fs::path report = dir / (tag + ".err");
  const fs::path summary = dir / (tag + ".sum");
  // A longer old file: the first row written must replace all of it.
  write_file(condensed, std::string(9000, 'x') + "\n");
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (fault != nullptr) fault();
    const int fd = ::open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    std::array<std::int32_t, kRowValues> DATA;
    for (int i = 0; i < kRowValues; ++i) DATA[i] = 70000 + i;  // shows what null values keep
    FileSummary counts;
    textio::open_read(kRawUnit, raw.string());
    textio::open_unknown(kCondensedUnit, condensed.string());
    if (fast) {
      copy_rows(DATA, counts);
    } else {
      copy_rows_plain(DATA, counts);
    }
    textio::close(kRawUnit);
    textio::close(kCondensedUnit);
    std::ofstream out(summary);
    out << counts.K << ' ' << counts.MIN << ' ' << counts.MAX;
    for (const std::int32_t value : DATA) out << ' ' << value;
    out.close();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Outcome outcome;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.report = read_file(report);
  outcome.condensed = read_file(condensed);
  outcome.summary = read_file(summary);
  return outcome;
}

// Whether the fast scanner reads the file to its end without help.
bool scanner_takes_whole(const fs::path& raw) {
  textio::open_read(kRawUnit, raw.string());
  ScanResult result;
  {
    ParallelRowScanner scanner(*textio::RecordSource::of_unit(kRawUnit));
    std::array<std::int32_t, kRowValues> DATA{};
    while ((result = scanner.next_row(DATA)) == ScanResult::row) {
    }
  }
  textio::close(kRawUnit);
  return result == ScanResult::end;
}

struct Case {
  const char* name;
  std::string raw;
  bool scanner_alone;  // plain input: must not be handed over
};

std::vector<Case> cases() {
  const std::string two_rows = rows_text(2, 10);
  return {
      {"ten_per_line", two_rows, true},
      {"a_row_per_line", rows_text(2, 720), true},
      {"eight_columns", rows_text(3, 10, 0, 8), true},
      {"missing_values_in_eight_columns_and_near_misses",
       repeated("    -999", 700) + "\n" + repeated("    -9990    -999\t-999 ", 6) + "   -999\n" +
           repeated("    -999", kRowValues) + "\n",
       true},
      {"missing_value_run_into_a_comma", two_rows + repeated("    -999", 5) + "    -999,1\n",
       false},
      {"rows_ending_inside_lines", rows_text(3, 7), true},
      {"one_long_line_of_three_rows", rows_text(3, 2160), true},
      {"725_values_on_a_line", rows_text(1, 725) + rows_text(1, 720, 5), true},
      // A last line without its line end is left to the general reader.
      {"row_cut_short_by_the_end", two_rows + rows_text(1, 100).substr(0, 400), false},
      {"no_line_end_after_the_last_row", two_rows.substr(0, two_rows.size() - 1), false},
      {"empty_file", "", true},
      {"blank_lines_and_blank_file_end", "\n   \n" + rows_text(1, 10) + "\n\n  \t\n", true},
      {"crlf_and_cr_inside_numbers",
       "1\r2 -\r3 \r\n" + repeated("-999\r\n", kRowValues - 2) + "7\r\n", true},
      {"tabs", repeated("\t-5\t 6", kRowValues / 2) + "\n", true},
      {"many_rows_across_blocks", rows_text(1500, 10), true},
      {"eight_columns_across_blocks", rows_text(1000, 10, 3, 8), true},
      {"leading_zeros", repeated("-0000012 000 ", kRowValues / 2) + "\n", true},
      {"commas_and_null_values", two_rows + "1,2,,4, ,6\n" + rows_text(1, 10).substr(12), false},
      {"slash_ends_the_read", two_rows + "1 2 3 /\n" + two_rows, false},
      {"repeats", "720*5\n3*,717*-1\n" + two_rows, false},
      {"plus_sign", "+5 " + rows_text(1, 10), false},
      {"sign_alone", two_rows + "- 5\n" + two_rows, false},
      {"too_big_for_32_bits", "-2147483648 " + rows_text(1, 10) + "99999999999 " + two_rows, false},
      {"quoted_string", two_rows + "'5' 6\n" + two_rows, false},
      {"letter_in_a_value", two_rows + "12 1a 3\n" + two_rows, false},
      {"decimal_point", rows_text(1, 10) + "2.5\n", false},
      {"handed_over_after_a_block", rows_text(1000, 10) + "1,2\n" + rows_text(2, 10), false},
      {"line_longer_than_a_block", repeated("1 ", 3'000'000) + "\n" + two_rows, false},
  };
}

void PrintTo(const Case& test, std::ostream* out) { *out << test.name; }

class CondenseFastCopyTest : public ::testing::TestWithParam<Case> {};

TEST_P(CondenseFastCopyTest, MatchesThePlainCopy) {
  const Case& test = GetParam();
  const fs::path dir = fs::temp_directory_path() /
                       ("condense_fast_copy_" + std::to_string(::getpid()) + "_" + test.name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  write_file(dir / "raw.dat", test.raw);

  EXPECT_EQ(scanner_takes_whole(dir / "raw.dat"), test.scanner_alone);
  const Outcome plain = run_copy(dir, false);
  const Outcome fast = run_copy(dir, true);
  EXPECT_EQ(fast.status, plain.status);
  EXPECT_EQ(fast.report, plain.report);
  EXPECT_EQ(fast.summary, plain.summary);
  EXPECT_TRUE(fast.condensed == plain.condensed)
      << "condensed files differ: " << fast.condensed.size() << " against "
      << plain.condensed.size() << " bytes";
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(RawInputs, CondenseFastCopyTest, ::testing::ValuesIn(cases()),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Faults of the system, injected through the OS seam for every file (the
// console and the report still go out): the fast copy must end exactly as the
// plain one does, with the report and the old condensed file kept.
std::int64_t written_before_full = 0;  // bytes the disk still takes

ssize_t disk_fills_up(int fd, const void* data, std::size_t count) {
  if (fd <= 2) return ::write(fd, data, count);
  if (written_before_full <= 0) {
    errno = ENOSPC;
    return -1;
  }
  const ssize_t put = ::write(fd, data, std::min<std::size_t>(count, written_before_full));
  if (put > 0) written_before_full -= put;
  return put;
}

struct Fault {
  const char* name;
  void (*inject)();
  int rows;  // of ten values a line; more than 288 fill a block of the writer
  const char* message;
};

const Fault kFaults[] = {
    {"disk full at the first block", [] { textio::os::hooks.write = disk_fills_up; }, 400,
     "No space left on device"},
    {"disk full after several blocks",
     [] {
       written_before_full = std::int64_t{3} << 20;
       textio::os::hooks.write = disk_fills_up;
     },
     1500, "No space left on device"},
    {"condensed file refuses writing", [] { textio::os::hooks.write = writing_refused; }, 400,
     "Permission denied"},
    {"raw file refuses reading",
     [] {
       textio::os::hooks.read = reading_refused;
       textio::os::hooks.pread = reading_at_refused;
     },
     400, "Permission denied"},
};

TEST(CondenseFastCopyFaults, EndsAsThePlainCopyDoes) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    const fs::path dir =
        fs::temp_directory_path() / ("condense_fast_copy_faults_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    write_file(dir / "raw.dat", rows_text(fault.rows, 10));
    const Outcome plain = run_copy(dir, false, fault.inject);
    const Outcome fast = run_copy(dir, true, fault.inject);
    EXPECT_NE(plain.status, 0);
    EXPECT_NE(plain.report.find(fault.message), std::string::npos) << plain.report;
    EXPECT_EQ(plain.condensed, std::string(9000, 'x') + "\n");
    EXPECT_EQ(fast.status, plain.status);
    EXPECT_EQ(fast.report, plain.report);
    EXPECT_TRUE(fast.condensed == plain.condensed) << fast.condensed.size() << " bytes";
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace condense
