// Units, files and the console, run in child processes: opening, replacing a
// file on its first write, the exists test, closing, the pause prompt, the
// stop and the I/O error report with its exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "textio/os_file.h"
#include "textio/textio.h"
#include "textio_test_support.h"

namespace {

using textio::kConsole;
using textio_test::read_file;
using textio_test::run_child;
using textio_test::write_file;

// Each test gets a fresh directory, removed whole afterwards, and path() names files inside it.
class Units : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = textio_test::make_temp_dir(); }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
};

// For example report("System Error:", "Permission denied", "OPEN(UNIT=13") gives "? System
// Error:\n? Permission denied\n? OPEN(UNIT=13,...\n".
std::string report(const char* header, const char* reason, const char* statement) {
  return std::string("? ") + header + "\n? " + reason + "\n? " + statement + ",...\n";
}

// Unit 15 is opened but never written, so its file keeps the old text, while unit 14's longer old
// text is replaced whole by the two short records rather than partly overwritten.
TEST_F(Units, ReplaceOnFirstWrite) {
  const std::string old_contents = "old line 1\nold line 2\nold line 3 that is long\n";
  write_file(path("written"), old_contents);
  write_file(path("untouched"), old_contents);
  auto result = run_child(
      [&] {
        textio::open_unknown(14, path("written"));
        textio::open_unknown(15, path("untouched"));
        // One blank, then 1 right-justified in four columns, gives "    1".
        textio::write(14, "(1x,i4)", {std::int64_t{1}});
        textio::write(14, "(a)", {std::string_view("two")});
        textio::close(14);
        textio::close(15);
        textio::close(15);  // closing twice is harmless
        textio::close(99);  // and closing a unit never opened
      },
      "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read_file(path("written")), "    1\ntwo\n");
  EXPECT_EQ(read_file(path("untouched")), old_contents);
}

TEST_F(Units, MissingFileOpenedUnknownIsCreatedEmpty) {
  auto result = run_child(
      [&] {
        // Blanks around the name are trimmed, and the missing file is made empty.
        textio::open_unknown(12, " " + path("new") + "  ");
        std::int32_t value = -7;
        // {false, true} asks for the end of file as ReadStatus::end instead of a report, and any
        // other answer exits with 3.
        if (textio::read_free(12, {&value}, {false, true}) != textio::ReadStatus::end)
          std::_Exit(3);
      },
      "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(read_file(path("new")), "");
}

TEST_F(Units, ExistsTrimsTheNameAndSeesOpenUnits) {
  write_file(path("there"), "x\n");
  auto result = run_child(
      [&] {
        bool there = textio::exists(path("there") + "   ");
        bool missing = textio::exists(path("missing"));
        textio::open_unknown(14, path("created"));
        // A file just opened on a unit counts as existing.
        bool created = textio::exists(path("created"));
        textio::write_free(
            kConsole, {std::string_view(there ? "T" : "F"), std::string_view(missing ? "T" : "F"),
                       std::string_view(created ? "T" : "F")});
        // An all-blank name is a bad file specification: the run ends with status 255 and the
        // INQUIRE report, after the console line is out.
        textio::exists("    ");
      },
      "");
  EXPECT_EQ(result.out, " TFT\n");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, report("Runtime Error:", "Bad file specification", "INQUIRE(UNIT=*"));
}

TEST_F(Units, StopWritesEverythingAndExitsZero) {
  auto result = run_child(
      [&] {
        textio::open_unknown(13, path("out"));
        // Each record is 720 five-column integers, 3600 characters plus its line end, so three
        // records make 3 × 3601 = 10803 bytes.
        for (int i = 0; i < 3; ++i)
          textio::write(13, "(720i5)",
                        {std::span<const std::int32_t>(std::vector<std::int32_t>(720, i))});
        textio::write(kConsole, "(1x,'done')");
        textio::stop();
      },
      "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, " done\n");
  EXPECT_EQ(read_file(path("out")).size(), 3u * 3601u);
}

TEST_F(Units, ReportClosesEveryUnitFirst) {
  auto result = run_child(
      [&] {
        textio::open_unknown(14, path("series"));
        textio::write(14, "(1x,i4,12i6)",
                      {std::int64_t{1901},
                       std::span<const std::int32_t>(std::vector<std::int32_t>(12, -999))});
        // The $ leaves the prompt without a line end, as the expected output shows.
        textio::write(kConsole, "(1x,'Select ==> ',$)");
        std::int32_t choice = 0;
        // Console input is empty, so this read meets the end of file and ends the run.
        textio::read_free(kConsole, {&choice});
      },
      "");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.out, " Select ==> ");
  EXPECT_EQ(result.err,
            report("Runtime Error:", "Attempt to read past end of file", "READ(UNIT=*"));
  // The record written before the failure is in the file: 1 blank, 4 for the year, 12 × 6 = 72,
  // and the line end.
  EXPECT_EQ(read_file(path("series")).size(), 1u + 4u + 72u + 1u);
}

TEST_F(Units, OpenOfAMissingFileIsASystemError) {
  // The trailing blank is trimmed, and a missing file is a system error with the system's own
  // text.
  auto result = run_child([&] { textio::open_read(69, path("missing") + " "); }, "");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, report("System Error:", "No such file or directory", "OPEN(UNIT=69"));
  auto blank = run_child([&] { textio::open_read(69, "   "); }, "");
  EXPECT_EQ(blank.err, report("Runtime Error:", "Bad file specification", "OPEN(UNIT=69"));
}

TEST_F(Units, FullDiskNeverEndsInStatusZero) {
  auto at_stop = run_child(
      [&] {
        // /dev/full opens, but every write fails with ENOSPC, and the one short record surfaces
        // that failure only when stop closes the unit, so the report names CLOSE.
        textio::open_unknown(14, "/dev/full");
        textio::write(14, "(a)", {std::string_view("record")});
        textio::stop();
      },
      "");
  EXPECT_EQ(at_stop.status, 255);
  EXPECT_EQ(at_stop.err, report("System Error:", "No space left on device", "CLOSE(UNIT=14"));
  auto while_writing = run_child(
      [&] {
        textio::open_unknown(13, "/dev/full");
        std::vector<std::int32_t> row(720, 1);
        // A thousand records of 3601 bytes, so the failure surfaces while the statements run and
        // the report names WRITE.
        for (int i = 0; i < 1000; ++i)
          textio::write(13, "(720i5)", {std::span<const std::int32_t>(row)});
      },
      "");
  EXPECT_EQ(while_writing.status, 255);
  EXPECT_EQ(while_writing.err, report("System Error:", "No space left on device", "WRITE(UNIT=13"));
}

// Refuses any open that is not read-only, as a file without permission would.
int refuse_writing(int directory, const char* path, int flags, mode_t mode) {
  if ((flags & O_ACCMODE) != O_RDONLY) {
    errno = EACCES;
    return -1;
  }
  return ::openat(directory, path, flags, mode);
}

TEST_F(Units, FileThatMayNotBeWrittenIsRefusedAtOpenButCanBeRead) {
  write_file(path("raw"), "1 2\n");
  auto result = run_child(
      [&] {
        textio::os::hooks.open = refuse_writing;
        textio::open_read(12, path("raw"));
        std::int32_t a = 0, b = 0;
        textio::read_free(12, {&a, &b});
        textio::write_free(kConsole, {std::int64_t{a + b}});
        // Opening unknown asks to write, so the hook refuses it.
        textio::open_unknown(13, path("raw.new"));
      },
      "");
  EXPECT_EQ(result.out, "   3\n");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, report("System Error:", "Permission denied", "OPEN(UNIT=13"));
  EXPECT_EQ(read_file(path("raw")), "1 2\n");
}

TEST_F(Units, OutputFileThatCannotBeCreated) {
  auto result = run_child(
      [&] {
        textio::os::hooks.open = refuse_writing;
        textio::open_unknown(14, path("missing.TSF"));
      },
      "");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, report("System Error:", "Permission denied", "OPEN(UNIT=14"));
}

TEST_F(Units, SkippingPastTheEndIsReported) {
  // The last line has no line end, and ends_file makes it no record, so only two records can be
  // skipped.
  write_file(path("short"), "one\ntwo\nnot a record");
  auto result = run_child(
      [&] {
        textio::open_read(13, path("short"), textio::UnendedLine::ends_file);
        textio::skip_record(13);
        textio::skip_record(13);
        textio::write(kConsole, "(1x,'two passed')");
        // The third skip answers end, and the fourth, asking for no such answer, is reported.
        if (textio::skip_record(13, {false, true}) != textio::ReadStatus::end) std::_Exit(3);
        textio::skip_record(13);
      },
      "");
  EXPECT_EQ(result.out, " two passed\n");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err,
            report("Runtime Error:", "Attempt to read past end of file", "READ(UNIT=13"));
}

TEST_F(Units, DirectoryOpenedAsAFileToReadOnlyIsRefusedAtTheOpen) {
  ASSERT_EQ(::mkdir(path("raw.dat").c_str(), 0755), 0);
  // A directory is refused when it is opened, not at the first read.
  auto result = run_child([&] { textio::open_existing_for_reading(12, path("raw.dat")); }, "");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, report("System Error:", "Is a directory", "OPEN(UNIT=12"));
}

// Fails only the writes to standard output, with ENOSPC.
ssize_t console_output_fails(int fd, const void* data, std::size_t count) {
  if (fd == 1) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, data, count);
}

TEST_F(Units, ConsoleOutputThatCannotBeWrittenIsReportedAsTheWrite) {
  // Lines held back while the console is no terminal are handed over before
  // the next read, or when the program asks; either way the write failed.
  for (bool asked : {false, true}) {
    SCOPED_TRACE(asked);
    auto result = run_child(
        [&] {
          textio::os::hooks.write = console_output_fails;
          textio::write(kConsole, "(1x,'Processing file : ',a)", {std::string_view("a.dat")});
          if (asked) textio::flush_console();
          // Pause hands held console lines over before it reads, so the failure surfaces here if
          // flush_console did not surface it first, and either way the report names the console
          // WRITE.
          textio::pause(" Hit RETURN");
        },
        "\n");
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.err, report("System Error:", "No space left on device", "WRITE(UNIT=*"));
  }
}

TEST_F(Units, FifoWhoseReaderGoesAwayEndsTheRun) {
  // The program must not hold a read end of its own: once the reader is gone
  // a write fails (the broken pipe) instead of waiting forever.
  ASSERT_EQ(::mkfifo(path("series").c_str(), 0644), 0);
  // The reader opens the FIFO, reads once and exits, closing the only read end.
  const pid_t reader = ::fork();
  if (reader == 0) {
    ::alarm(20);  // nobody to read from ends the reader too
    char some[100];
    const int fd = ::open(path("series").c_str(), O_RDONLY);
    ::_exit(::read(fd, some, sizeof some) > 0 ? 0 : 1);
  }
  auto result = run_child(
      [&] {
        ::alarm(20);  // a hang ends here, and fails the test
        textio::open_unknown(14, path("series"));
        // 200000 records of 71 bytes, about 14 MB, far more than a pipe holds, so writes go on
        // after the reader is gone.
        for (int n = 0; n < 200000; ++n) {
          textio::write(14, "(1x,i9,a)", {std::int64_t{n}, std::string_view(std::string(60, 'r'))});
        }
      },
      "");
  int status = 0;
  ::waitpid(reader, &status, 0);
  // Either the run dies of SIGPIPE, or, with that signal ignored, the write fails and is reported
  // as a broken pipe with status 255.
  EXPECT_TRUE(result.status == 1000 + SIGPIPE ||
              (result.status == 255 && result.err.find("Broken pipe") != std::string::npos))
      << result.status << " " << result.err;
}

TEST_F(Units, StatementOnAUnitNeverOpened) {
  // Writing to a unit never opened is a runtime error, not a system one.
  auto result = run_child([&] { textio::write(14, "(i5)", {std::int64_t{1}}); }, "");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, report("Runtime Error:", "Unit not connected", "WRITE(UNIT=14"));
}

}  // namespace
