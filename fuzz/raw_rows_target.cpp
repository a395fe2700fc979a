// The condenser's row copy over any raw data file: the fast scanner (with the
// general reader taking over where it gives up) must leave exactly what the
// plain free-form copy leaves: the same condensed records, row count,
// smallest and largest value and row values, and the same way of ending (a
// normal end, or the report after the same rows). The raw file lives in
// memory; the condensed records go to a pipe, which the unit writes directly
// as it writes any file that is not a regular one.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "condense/fast_copy.h"
#include "condense/plain_copy.h"
#include "condense/units.h"
#include "fuzz/fuzz_support.h"
#include "textio/textio.h"

namespace {

// A pipe holds every record of a raw file up to this size, so that no write
// waits for a reader.
constexpr std::size_t kLargestRaw = std::size_t{256} << 10;

struct Outcome {
  std::optional<int> ended;  // the status, when the copy ended the run
  condense::FileSummary summary;
  std::array<std::int32_t, condense::kRowValues> DATA{};
  std::string condensed;
};

class RecordPipe {
 public:
  RecordPipe() {
    FUZZ_CHECK(::pipe2(ends_, O_CLOEXEC | O_NONBLOCK) == 0);
    FUZZ_CHECK(::fcntl(ends_[1], F_SETPIPE_SZ, 1 << 20) >= 1 << 20);
  }
  std::string path() const { return "/proc/self/fd/" + std::to_string(ends_[1]); }
  std::string take() {
    std::string text;
    char buffer[1 << 16];
    for (ssize_t got; (got = ::read(ends_[0], buffer, sizeof buffer)) > 0;)
      text.append(buffer, got);
    return text;
  }

 private:
  int ends_[2];
};

template <typename Copy>
Outcome copy_with(const std::string& raw, RecordPipe& condensed, Copy copy) {
  Outcome outcome;
  try {
    textio::open_read(condense::kRawUnit, raw);
    textio::open_unknown(condense::kCondensedUnit, condensed.path());
    copy(std::span<std::int32_t, condense::kRowValues>(outcome.DATA), outcome.summary);
    textio::close(condense::kRawUnit);
    textio::close(condense::kCondensedUnit);
  } catch (const fuzz::ProgramEnded& ended) {
    outcome.ended = ended.status;
  }
  outcome.condensed = condensed.take();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargestRaw) return 0;
  fuzz::keep_process_alive();
  static fuzz::MemoryFile raw;
  static RecordPipe condensed;
  raw.fill(std::string_view(reinterpret_cast<const char*>(data), size));

  const Outcome fast = copy_with(
      raw.path(), condensed, [](auto DATA, auto& summary) { condense::copy_rows(DATA, summary); });
  const Outcome plain = copy_with(raw.path(), condensed, [](auto DATA, auto& summary) {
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
