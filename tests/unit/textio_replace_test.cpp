// Files written by a unit replace the old file whole when the unit is closed,
// with a new file that has no name (where the system has such files) or with a
// hidden one beside the old file: a failed write keeps the old file, a signal
// removes the hidden name, and nothing is left behind by a run that ends.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "textio/os_file.h"
#include "textio/textio.h"
#include "textio_test_support.h"

namespace {

using textio_test::read_file;
using textio_test::run_child;
using textio_test::write_file;

int no_unnamed_files(const char* path, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::open(path, flags, mode);
}

// The second large write of the run meets a full disk: some records are in
// the new file by then. Small writes (another unit's record) still go through.
ssize_t full_at_second_large_write(int fd, const void* buffer, std::size_t count) {
  static int large_writes = 0;
  if (count >= 4096 && ++large_writes >= 2) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, buffer, count);
}

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* entry = ::readdir(d)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class Replace : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    dir_ = textio_test::make_temp_dir();
    write_file(path("out"), kOld);
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // Runs in the child before anything is opened.
  void use_named_files_if_asked() const {
    if (GetParam()) textio::os::hooks.open = no_unnamed_files;
  }
  // Megabytes of records, so that several writes reach the file.
  static void write_records(int unit, int count) {
    for (int n = 0; n < count; ++n) {
      textio::write(unit, "(1x,i9,a)", {std::int64_t{n}, std::string_view(std::string(60, 'r'))});
    }
  }

  static constexpr const char* kOld = "the old file\nwhole\n";
  std::string dir_;
};

TEST_P(Replace, ClosedUnitPutsTheNewFileInPlaceAndLeavesNothingElse) {
  auto result = run_child(
      [&] {
        use_named_files_if_asked();
        textio::open_unknown(14, path("out"));
        textio::open_unknown(15, path("untouched"));
        write_records(14, 3);
        textio::close(14);
      },
      "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(read_file(path("out")).size(), 3u * 71u);
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"out", "untouched"}));
}

TEST_P(Replace, FailedWriteKeepsTheOldFileWhileGoodUnitsAreClosedNormally) {
  write_file(path("good"), "old good\n");
  auto result = run_child(
      [&] {
        use_named_files_if_asked();
        textio::open_unknown(15, path("good"));
        textio::write(15, "(a)", {std::string_view("new good")});
        textio::close(15);  // its one write
        textio::open_unknown(15, path("good"));
        textio::write(15, "(a)", {std::string_view("newer good")});
        textio::open_unknown(14, path("out"));
        textio::os::hooks.write = full_at_second_large_write;
        write_records(14, 100000);  // about 7 MB: the full disk comes while writing
      },
      "");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, "? System Error:\n? No space left on device\n? WRITE(UNIT=14,...\n");
  EXPECT_EQ(read_file(path("out")), kOld);
  EXPECT_EQ(read_file(path("good")), "newer good\n");
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"good", "out"}));
}

TEST_P(Replace, KilledWhileWritingLeavesTheOldFileAndNoNewOne) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    auto result = run_child(
        [&] {
          use_named_files_if_asked();
          textio::open_unknown(14, path("out"));
          write_records(14, 50000);  // several megabytes, handed to the file as they come
          ::raise(signal_number);
        },
        "");
    EXPECT_EQ(result.status, 1000 + signal_number);
    EXPECT_EQ(read_file(path("out")), kOld);
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"out"});
  }
}

TEST_P(Replace, RecordsReadBeforeTheFirstWriteStayInFront) {
  write_file(path("out"), "first\nsecond\nthird\n");
  auto result = run_child(
      [&] {
        use_named_files_if_asked();
        textio::open_old(14, path("out"));
        textio::skip_record(14);
        textio::write(14, "(a)", {std::string_view("new")});
        // What a unit wrote is the end of its file.
        if (textio::skip_record(14, {.error = false, .end = true}) != textio::ReadStatus::end) {
          std::_Exit(3);
        }
      },
      "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(read_file(path("out")), "first\nnew\n");
}

INSTANTIATE_TEST_SUITE_P(NewFile, Replace, ::testing::Bool(), [](const auto& test_info) {
  return std::string(test_info.param ? "Named" : "Unnamed");
});

}  // namespace
