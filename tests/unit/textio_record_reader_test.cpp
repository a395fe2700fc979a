// Input records: LF ends a record, CR is dropped wherever it stands, TAB
// becomes blanks to the next multiple of 8, and what follows the last LF is
// no record. Small blocks make records straddle buffer refills.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "textio/record_reader.h"
#include "textio_test_support.h"

namespace {

using textio::detail::RecordReader;

std::vector<std::string> records_of(const std::string& content, std::size_t block) {
  std::string dir = textio_test::make_temp_dir();
  std::string path = dir + "/records";
  textio_test::write_file(path, content);
  int fd = ::open(path.c_str(), O_RDONLY);
  RecordReader reader(fd, block);
  std::vector<std::string> records;
  std::string_view record;
  while (reader.next(record)) records.emplace_back(record);
  ::close(fd);
  std::remove(path.c_str());
  ::rmdir(dir.c_str());
  return records;
}

TEST(RecordReader, LineEndsCarriageReturnsAndTabs) {
  for (std::size_t block : {std::size_t{3}, std::size_t{1} << 20}) {
    std::vector<std::string> records =
        records_of("ab\r\n\r\nc\rd\n\tx\nabc\ty\n12345678\tz\nno line end", block);
    ASSERT_EQ(records.size(), 6u) << block;
    EXPECT_EQ(records[0], "ab");
    EXPECT_EQ(records[1], "");
    EXPECT_EQ(records[2], "cd");
    EXPECT_EQ(records[3], "        x");
    EXPECT_EQ(records[4], "abc     y");
    EXPECT_EQ(records[5], "12345678        z");
  }
}

TEST(RecordReader, HugeRecordGrowsTheBuffer) {
  std::string line(100000, 'q');
  std::vector<std::string> records = records_of(line + "\n" + "x\n", 8192);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], line);
  EXPECT_EQ(records[1], "x");
}

TEST(RecordReader, SkipPassesOverWholeRecords) {
  std::string dir = textio_test::make_temp_dir();
  std::string path = dir + "/records";
  textio_test::write_file(path, std::string(20000, 'a') + "\nsecond\nthird\ntail");
  int fd = ::open(path.c_str(), O_RDONLY);
  RecordReader reader(fd, 16);
  std::string_view record;
  EXPECT_TRUE(reader.skip());
  EXPECT_TRUE(reader.next(record));
  EXPECT_EQ(record, "second");
  EXPECT_EQ(reader.consumed(), 20000 + 1 + 7);
  EXPECT_TRUE(reader.skip());
  EXPECT_FALSE(reader.skip());  // "tail" has no line end: no record
  EXPECT_FALSE(reader.next(record));
  ::close(fd);
  std::remove(path.c_str());
  ::rmdir(dir.c_str());
}

}  // namespace
