// The condenser's row copy over any raw data file: the fast scanner (with the
// general reader taking over where it gives up) must leave exactly what the
// plain free-form copy leaves: the same condensed file, row count, smallest
// and largest value and row values, and the same way of ending (a normal
// end, or the report after the same rows).
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "condense/fast_copy.h"
#include "condense/plain_copy.h"
#include "condense/units.h"
#include "fuzz/fuzz_support.h"
#include "textio/textio.h"

namespace {

struct Outcome {
  std::optional<int> ended;  // the status, when the copy ended the run
  condense::FileSummary summary;
  std::array<std::int32_t, condense::kRowValues> DATA{};
  std::string condensed;
};

const std::string& scratch_dir();

void remove_scratch_dir() {
  ::unlink((scratch_dir() + "/fast.new").c_str());
  ::unlink((scratch_dir() + "/plain.new").c_str());
  ::rmdir(scratch_dir().c_str());
}

// Where both copies write their condensed files; removed when the run ends.
const std::string& scratch_dir() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/fuzz-raw-rows-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    FUZZ_CHECK(made != nullptr);
    return std::string(made);
  }();
  static const bool cleanup = std::atexit(remove_scratch_dir) == 0;
  (void)cleanup;
  return dir;
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <typename Copy>
Outcome copy_with(const std::string& raw, const std::string& condensed, Copy copy) {
  Outcome outcome;
  ::unlink(condensed.c_str());
  try {
    textio::open_read(condense::kRawUnit, raw);
    textio::open_unknown(condense::kCondensedUnit, condensed);
    copy(std::span<std::int32_t, condense::kRowValues>(outcome.DATA), outcome.summary);
    textio::close(condense::kRawUnit);
    textio::close(condense::kCondensedUnit);
  } catch (const fuzz::ProgramEnded& ended) {
    outcome.ended = ended.status;
  }
  outcome.condensed = contents(condensed);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::keep_process_alive();
  static fuzz::MemoryFile raw;
  raw.fill(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string fast_name = scratch_dir() + "/fast.new";
  const std::string plain_name = scratch_dir() + "/plain.new";

  const Outcome fast = copy_with(raw.path(), fast_name, [&](auto DATA, auto& summary) {
    condense::copy_rows(raw.path(), DATA, summary);
  });
  const Outcome plain = copy_with(raw.path(), plain_name, [](auto DATA, auto& summary) {
    condense::copy_rows_plain(DATA, summary);
  });

  FUZZ_CHECK(fast.ended == plain.ended);
  FUZZ_CHECK(fast.condensed == plain.condensed);
  if (!fast.ended) {
    FUZZ_CHECK(fast.summary.K == plain.summary.K);
    FUZZ_CHECK(fast.summary.MIN == plain.summary.MIN);
    FUZZ_CHECK(fast.summary.MAX == plain.summary.MAX);
    FUZZ_CHECK(fast.DATA == plain.DATA);
  }
  return 0;
}
