// Input records: LF ends a record, CR is dropped wherever it stands, TAB
// becomes blanks to the next multiple of 8, and what follows the last LF is
// the last record, or in a file of fixed fields no record. Small blocks make
// records straddle buffer refills.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "textio/record_reader.h"
#include "textio_test_support.h"

namespace {

using textio::UnendedLine;
using textio::detail::RecordReader;

std::vector<std::string> records_of(const std::string& content, std::size_t block,
                                    UnendedLine unended = UnendedLine::ends_file) {
  std::string dir = textio_test::make_temp_dir();
  std::string path = dir + "/records";
  textio_test::write_file(path, content);
  int fd = ::open(path.c_str(), O_RDONLY);
  RecordReader reader(fd, unended, block);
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

TEST(RecordReader, LastLineWithoutLineEndIsARecordWhenToldSo) {
  for (std::size_t block : {std::size_t{3}, std::size_t{1} << 20}) {
    EXPECT_EQ(records_of("a\nno\tend\r", block, UnendedLine::is_record),
              (std::vector<std::string>{"a", "no      end"}))
        << block;
    EXPECT_EQ(records_of("a\n", block, UnendedLine::is_record), std::vector<std::string>{"a"});
    EXPECT_EQ(records_of("", block, UnendedLine::is_record), std::vector<std::string>{});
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
  RecordReader reader(fd, UnendedLine::ends_file, 16);
  std::string_view record;
  EXPECT_TRUE(reader.skip());
  EXPECT_TRUE(reader.next(record));
  EXPECT_EQ(record, "second");
  EXPECT_EQ(reader.consumed(), 20000 + 1 + 7);
  EXPECT_TRUE(reader.skip());
  EXPECT_FALSE(reader.skip());  // "tail" has no line end: no record
  EXPECT_FALSE(reader.next(record));
  ::close(fd);
  // Told that an unended last line is a record, it passes over that too, also
  // when the line is longer than a block.
  textio_test::write_file(path, "first\n" + std::string(100, 't'));
  fd = ::open(path.c_str(), O_RDONLY);
  RecordReader answers(fd, UnendedLine::is_record, 16);
  EXPECT_TRUE(answers.skip());
  EXPECT_TRUE(answers.skip());
  EXPECT_EQ(answers.consumed(), 6 + 100);
  EXPECT_FALSE(answers.skip());
  ::close(fd);
  std::remove(path.c_str());
  ::rmdir(dir.c_str());
}

}  // namespace
