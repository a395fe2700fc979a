// Records written over a longer old file: however the program ends, the file
// holds the new records and nothing of the old contents after them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "textio/textio.h"
#include "textio_test_support.h"

namespace {

using textio_test::read_file;
using textio_test::run_child;
using textio_test::write_file;

TEST(Overwrite, OldContentsAfterTheNewRecordsAreGone) {
  const std::string dir = textio_test::make_temp_dir();
  const std::string path = dir + "/series";
  const std::string old_contents(3 << 20, 'x');  // larger than one handing-over of output
  struct Case {
    const char* name;
    std::function<void()> end;  // after the records are written
    int status;
  };
  const Case cases[] = {
      {"closed", [] { textio::close(14); }, 0},
      {"stop", [] { textio::stop(); }, 0},
      {"report", [] { textio::write(14, "(i4)", {std::string_view("no number")}); }, 255},
  };
  std::string records;
  for (int n = 0; n < 300000; ++n) records += "   " + std::to_string(n % 10) + "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(path, old_contents);
    const auto result = run_child(
        [&] {
          textio::open_unknown(14, path);
          for (int n = 0; n < 300000; ++n) textio::write(14, "(i4)", {std::int64_t{n % 10}});
          c.end();
        },
        "");
    EXPECT_EQ(result.status, c.status);
    const std::string written = read_file(path);
    // Compared whole: a difference of megabytes is reported by its size alone.
    EXPECT_TRUE(written == records) << written.size() << " bytes against " << records.size();
  }
  std::system(("rm -rf " + dir).c_str());
}

}  // namespace
