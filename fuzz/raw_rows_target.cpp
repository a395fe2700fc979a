// The condenser's row copy over any raw data file: the fast scanner (with the
// general reader taking over where it gives up) must leave exactly what the
// plain free-form copy leaves: the same condensed records, row count,
// smallest and largest value and row values, and the same way of ending (a
// normal end, or the report after the same rows). Both files live in memory;
// the condensed one is no regular file, so the unit writes it directly.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "condense/fast_copy.h"
#include "condense/plain_copy.h"
#include "condense/units.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/memory_files.h"
#include "textio/textio.h"

namespace {

struct Outcome {
  std::optional<int> ended;  // the status, when the copy ended the run
  condense::FileSummary summary;
  std::array<std::int32_t, condense::kRowValues> DATA{};
  std::string condensed;
};

template <typename Copy>
Outcome copy_with(Copy copy) {
  fuzz::MemoryFiles& files = fuzz::MemoryFiles::installed();
  files.make_sink("mem:condensed");
  Outcome outcome;
  try {
    textio::open_read(condense::kRawUnit, "mem:raw");
    textio::open_unknown(condense::kCondensedUnit, "mem:condensed");
    copy(std::span<std::int32_t, condense::kRowValues>(outcome.DATA), outcome.summary);
    textio::close(condense::kRawUnit);
    textio::close(condense::kCondensedUnit);
  } catch (const fuzz::ProgramEnded& ended) {
    outcome.ended = ended.status;
  }
  outcome.condensed = files.written("mem:condensed");
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::keep_process_alive();
  fuzz::MemoryFiles::installed().fill("mem:raw",
                                      std::string_view(reinterpret_cast<const char*>(data), size));

  const Outcome fast =
      copy_with([](auto DATA, auto& summary) { condense::copy_rows(DATA, summary); });
  const Outcome plain =
      copy_with([](auto DATA, auto& summary) { condense::copy_rows_plain(DATA, summary); });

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
