// Records made in a block and sent to a unit later must leave the unit's file
// and the console exactly as the same statements on the unit would have, also
// when one of the statements fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "textio/record_block.h"
#include "textio/textio.h"
#include "textio_test_support.h"

namespace {

using textio_test::ChildResult;
using textio_test::read_file;
using textio_test::run_child;

// The statements of one test, made either on the unit or into a block.
using Statements = std::function<void(
    const std::function<void(std::string_view, std::initializer_list<textio::OutItem>)>&)>;

ChildResult run(const std::string& path, const Statements& statements, bool through_block) {
  return run_child(
      [&] {
        textio::open_unknown(14, path);
        if (through_block) {
          textio::RecordBlock block;
          statements([&](std::string_view f, std::initializer_list<textio::OutItem> items) {
            block.write(f, items);
          });
          textio::write(14, "('before the block')");
          textio::write_block(14, block);
        } else {
          textio::write(14, "('before the block')");
          statements([&](std::string_view f, std::initializer_list<textio::OutItem> items) {
            textio::write(14, f, items);
          });
        }
        textio::write(14, "('after the block')");
      },
      "");
}

ChildResult expect_same_as_on_the_unit(const Statements& statements) {
  const std::string dir = textio_test::make_temp_dir();
  const ChildResult direct = run(dir + "/direct", statements, false);
  const ChildResult block = run(dir + "/block", statements, true);
  EXPECT_EQ(read_file(dir + "/block"), read_file(dir + "/direct"));
  EXPECT_EQ(block.err, direct.err);
  EXPECT_EQ(block.status, direct.status);
  std::system(("rm -rf " + dir).c_str());
  return block;
}

TEST(RecordBlock, SameRecordsAsTheUnit) {
  const std::int16_t months[12] = {-999, 0, 7, -7, 123, -45, 9999, -9999, 32767, -32768, 1, 2};
  expect_same_as_on_the_unit([&](const auto& write) {
    write("(1x,2f9.3,4x,3a)", {-179.75f, 0.25f, std::string_view("CRUts3.1tmp."),
                               std::string_view("glo.tmp. degC*10   "), std::string_view("RFMT")});
    for (int year = 1901; year <= 1903; ++year)
      write("(1x,i4,12i6)", {std::int64_t{year}, std::span<const std::int16_t>(months)});
    write("(1x,'no line end ',$)", {});
    write("(i3,/,i3)", {std::int64_t{5}, std::int64_t{12345}});
  });
}

// A statement that fails is reported as a write on the unit, after the
// records before it; nothing after it is made.
TEST(RecordBlock, FailedStatementIsReportedWhenSent) {
  const ChildResult block = expect_same_as_on_the_unit([&](const auto& write) {
    write("(1x,i4)", {std::int64_t{1901}});
    write("(1x,i4)", {std::string_view("text for a number")});
    write("(1x,i4)", {std::int64_t{1902}});
  });
  EXPECT_EQ(block.status, 255);
  EXPECT_NE(block.err.find("UNIT=14"), std::string::npos) << block.err;
}

}  // namespace
