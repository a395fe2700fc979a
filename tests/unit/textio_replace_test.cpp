// Files written by a unit replace the old file whole when the unit is closed,
// with a new file that has no name (where the system has such files) or with a
// hidden one beside the old file: a failed write keeps the old file, a signal
// removes the hidden name, and nothing is left behind by a run that ends, or
// by one killed outright once a later run replaces the same file. Where the
// directory takes no new file, the old file is written in place.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "textio/os_file.h"
#include "textio/textio.h"
#include "textio_test_support.h"

namespace {

using textio_test::read_file;
using textio_test::run_child;
using textio_test::write_file;

int no_unnamed_files(int directory, const char* path, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::openat(directory, path, flags, mode);
}

// A directory that takes no new file: making one fails as without permission.
int directory_refuses_new_files(int directory, const char* path, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE || (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
    errno = EACCES;
    return -1;
  }
  return ::openat(directory, path, flags, mode);
}

// The run is killed outright as its new file is about to take the old one's
// place: the new file has its hidden name by then.
int killed_at_rename(int, const char*, const char*, unsigned) {
  ::raise(SIGKILL);
  return -1;
}

void written_an_hour_ago(const std::string& path) {
  const timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

ino_t inode_of(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A process number that no running process has.
int ended_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return static_cast<int>(child);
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

std::vector<std::string> names_in(int directory) {
  std::vector<std::string> names;
  if (DIR* d = ::fdopendir(::openat(directory, ".", O_RDONLY | O_DIRECTORY))) {
    while (const dirent* entry = ::readdir(d)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> names_in(const std::string& dir) {
  const int directory = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  std::vector<std::string> names = names_in(directory);
  ::close(directory);
  return names;
}

class Replace : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The path as the system resolves it, so that lengths measured on it hold.
    char* resolved = ::realpath(textio_test::make_temp_dir().c_str(), nullptr);
    dir_ = resolved;
    std::free(resolved);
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

TEST_P(Replace, LongestNamesAreReplacedToo) {
  // The hidden new file's name must fit the limit as well as the target's.
  const std::string longest = path(std::string(255, 'n'));
  write_file(longest, kOld);
  const ino_t old_file = inode_of(longest);
  auto result = run_child(
      [&] {
        use_named_files_if_asked();
        textio::open_unknown(14, longest);
        write_records(14, 3);
        textio::close(14);
      },
      "");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(read_file(longest).size(), 3u * 71u);
  EXPECT_NE(inode_of(longest), old_file);  // a new file put in place, not the old one written
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{std::string(255, 'n'), "out"}));
}

TEST_P(Replace, DeepDirectoriesAreReplacedWhole) {
  // A hidden name has only to fit its directory, however long the whole path
  // to it: a directory whose path leaves room for the file's own name but not
  // for a hidden one, and one reached only from a deeper current directory.
  for (const std::size_t depth : {std::size_t{4070}, std::size_t{5000}}) {
    SCOPED_TRACE(depth);
    int directory = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    for (std::size_t length = dir_.size(); length < depth;) {
      // Steps of 200 characters, the last one just long enough; none empty.
      const std::size_t left = depth - length - 1;
      const std::string step(left <= 200 ? left : left - 200 >= 2 ? 200 : 150, 'd');
      ASSERT_EQ(::mkdirat(directory, step.c_str(), 0755), 0) << std::strerror(errno);
      const int deeper = ::openat(directory, step.c_str(), O_RDONLY | O_DIRECTORY);
      ::close(directory);
      directory = deeper;
      ASSERT_GE(directory, 0);
      length += 1 + step.size();
    }
    const int old_file = ::openat(directory, "out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_EQ(::write(old_file, kOld, std::strlen(kOld)), static_cast<ssize_t>(std::strlen(kOld)));
    ::close(old_file);
    struct stat before {};
    ASSERT_EQ(::fstatat(directory, "out", &before, 0), 0);

    auto result = run_child(
        [&] {
          use_named_files_if_asked();
          if (::fchdir(directory) != 0) std::_Exit(3);
          textio::open_unknown(14, "out");
          write_records(14, 3);
          textio::close(14);
        },
        "");
    EXPECT_EQ(result.status, 0) << result.err;
    struct stat after {};
    ASSERT_EQ(::fstatat(directory, "out", &after, 0), 0);
    EXPECT_EQ(after.st_size, 3 * 71);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file put in place, not the old one written
    EXPECT_EQ(names_in(directory), std::vector<std::string>{"out"});
    ::close(directory);
    std::system(("rm -rf " + dir_ + "/d*").c_str());
  }
}

TEST_P(Replace, LinksAreFollowedFromTheDirectoryThatHoldsThem) {
  // a/link -> ../b/link2 -> out, opened from c/: each relative link is read
  // from its own directory, not from the current one, and stays a link.
  for (const char* name : {"a", "b", "c"}) ASSERT_EQ(::mkdir(path(name).c_str(), 0755), 0);
  ASSERT_EQ(::symlink("../b/link2", path("a/link").c_str()), 0);
  ASSERT_EQ(::symlink("out", path("b/link2").c_str()), 0);
  write_file(path("b/out"), kOld);
  write_file(path("c/out"), kOld);  // what a link read from c/ would reach
  const ino_t old_file = inode_of(path("b/out"));
  auto result = run_child(
      [&] {
        use_named_files_if_asked();
        if (::chdir(path("c").c_str()) != 0) std::_Exit(3);
        textio::open_unknown(14, "../a/link");
        write_records(14, 3);
        textio::close(14);
      },
      "");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(read_file(path("b/out")).size(), 3u * 71u);
  EXPECT_NE(inode_of(path("b/out")), old_file);
  EXPECT_EQ(read_file(path("c/out")), kOld);
  struct stat link {};
  EXPECT_TRUE(::lstat(path("a/link").c_str(), &link) == 0 && S_ISLNK(link.st_mode));
  EXPECT_TRUE(::lstat(path("b/link2").c_str(), &link) == 0 && S_ISLNK(link.st_mode));
  EXPECT_EQ(names_in(path("b")), (std::vector<std::string>{"link2", "out"}));
}

TEST_P(Replace, LeftoversOfKilledRunsAreRemovedByTheNextRunButNoLiveRunsFile) {
  auto killed = run_child(
      [&] {
        use_named_files_if_asked();
        textio::open_unknown(14, path("out"));
        write_records(14, 3);
        textio::os::hooks.rename = killed_at_rename;
        textio::close(14);
      },
      "");
  ASSERT_EQ(killed.status, 1000 + SIGKILL);
  ASSERT_EQ(read_file(path("out")), kOld);
  std::vector<std::string> left = names_in(dir_);
  ASSERT_EQ(left.size(), 2u);  // the output and the killed run's new file
  const std::string leftover = left[0] == "out" ? left[1] : left[0];

  // Names that only look alike, a live run's file (this process's), a dead
  // run's file that a live process still holds, and a dead run's empty file
  // made just now (a run makes its file empty, then holds it) stay. A dead
  // run's file with something in it goes at once, as the killed run's does;
  // an empty one once it has been left alone a while.
  const std::string held = ".out." + std::to_string(ended_process()) + "-7-7.tmp";
  const std::string empty_now = ".out." + std::to_string(ended_process()) + "-8-8.tmp";
  const std::string written_now = ".out." + std::to_string(ended_process()) + "-9-9.tmp";
  const std::string empty_long_ago = ".out." + std::to_string(ended_process()) + "-6-6.tmp";
  std::vector<std::string> kept = {
      ".out.tmp",
      ".out.x-1-2.tmp",
      ".outer." + std::to_string(ended_process()) + "-0-1.tmp",
      "out." + std::to_string(ended_process()) + "-0-1.tmp",
      ".out." + std::to_string(::getpid()) + "-0-1.tmp",
      held,
  };
  for (const std::string& name : kept) {
    write_file(path(name), "not a leftover\n");
    written_an_hour_ago(path(name));
  }
  write_file(path(empty_now), "");
  kept.push_back(empty_now);
  write_file(path(written_now), "written just now\n");
  write_file(path(empty_long_ago), "");
  written_an_hour_ago(path(empty_long_ago));
  const int holder = ::open(path(held).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(holder, LOCK_SH), 0);

  auto next = run_child(
      [&] {
        use_named_files_if_asked();
        textio::open_unknown(14, path("out"));
        write_records(14, 2);
      },
      "");
  ::close(holder);
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(read_file(path("out")).size(), 2u * 71u);
  kept.push_back("out");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(names_in(dir_), kept) << leftover << ", " << written_now << " and " << empty_long_ago
                                  << " should be gone";
}

TEST_P(Replace, NewFileKeepsTheAccessAclAndTheModeExactly) {
  // An access ACL that lets user 65534 read and write: user::rw-,
  // user:65534:rw-, group::r--, mask::rw-, other::r--.
  struct Entry {
    std::uint16_t tag, perm;
    std::uint32_t id;
  };
  const std::uint32_t header = 2;
  const Entry entries[] = {
      {0x01, 6, 0xffffffff}, {0x02, 6, 65534},      {0x04, 4, 0xffffffff},
      {0x10, 6, 0xffffffff}, {0x20, 4, 0xffffffff},
  };
  std::string acl(reinterpret_cast<const char*>(&header), sizeof header);
  acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
  if (::setxattr(path("out").c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "no access ACLs here: " << std::strerror(errno);
  }
  // A plain file beside it, under a directory whose default ACL would give
  // a new file an ACL of its own.
  write_file(path("plain"), kOld);
  ::chmod(path("plain").c_str(), 0640);
  // Any valid ACL serves as the default.
  ASSERT_EQ(::setxattr(dir_.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0), 0);
  struct stat before {};
  ASSERT_EQ(::stat(path("out").c_str(), &before), 0);
  const ino_t old_plain = inode_of(path("plain"));

  auto result = run_child(
      [&] {
        use_named_files_if_asked();
        textio::open_unknown(14, path("out"));
        textio::open_unknown(15, path("plain"));
        write_records(14, 3);
        write_records(15, 3);
      },
      "");
  ASSERT_EQ(result.status, 0) << result.err;
  ASSERT_EQ(read_file(path("out")).size(), 3u * 71u);
  ASSERT_NE(inode_of(path("out")), before.st_ino);  // a new file indeed
  ASSERT_NE(inode_of(path("plain")), old_plain);
  char got[256];
  const ssize_t size = ::getxattr(path("out").c_str(), "system.posix_acl_access", got, sizeof got);
  EXPECT_EQ(std::string(got, static_cast<std::size_t>(std::max<ssize_t>(size, 0))), acl);
  struct stat after {};
  ASSERT_EQ(::stat(path("out").c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_LT(::getxattr(path("plain").c_str(), "system.posix_acl_access", got, sizeof got), 0);
  ASSERT_EQ(::stat(path("plain").c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
}

TEST_P(Replace, DirectoryThatTakesNoNewFileHasTheFileWrittenInPlace) {
  struct Case {
    const char* name;
    bool read_first;  // a record read before the first write stays in front
    int records;
    std::string want;
  };
  std::string many;  // what write_records writes
  for (int n = 0; n < 30000; ++n) {
    const std::string number = std::to_string(n);
    many += std::string(10 - number.size(), ' ') + number + std::string(60, 'r') + "\n";
  }
  const Case cases[] = {
      {"shorter", false, 3, many.substr(0, 3 * 71)},
      {"longer than the old file", false, 30000, many},
      {"after a record read", true, 1, "first\n" + many.substr(0, 71)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(path("out"), "first\nsecond\n" + std::string(1 << 20, 'o'));
    auto result = run_child(
        [&] {
          use_named_files_if_asked();
          textio::os::hooks.open = directory_refuses_new_files;
          textio::open_old(14, path("out"));
          if (c.read_first) textio::skip_record(14);
          write_records(14, c.records);
        },
        "");
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string written = read_file(path("out"));
    EXPECT_TRUE(written == c.want) << written.size() << " bytes against " << c.want.size();
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"out"});
  }
}

TEST_P(Replace, FileMountedOnItsOwnIsWrittenInPlace) {
  // A file bound in (as into a container) cannot be renamed over.
  constexpr int kNoMountsHere = 77;
  write_file(path("bound"), kOld);
  auto result = run_child(
      [&] {
        use_named_files_if_asked();
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(path("bound").c_str(), path("out").c_str(), nullptr, MS_BIND, nullptr) != 0) {
          std::_Exit(kNoMountsHere);
        }
        textio::open_unknown(14, path("out"));
        write_records(14, 3);
        textio::close(14);
      },
      "");
  if (result.status == kNoMountsHere) GTEST_SKIP() << "no mount namespace for this test";
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(read_file(path("bound")).size(), 3u * 71u);
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"bound", "out"}));
}

INSTANTIATE_TEST_SUITE_P(NewFile, Replace, ::testing::Bool(), [](const auto& test_info) {
  return std::string(test_info.param ? "Named" : "Unnamed");
});

}  // namespace
