// Any format text, written with a mix of values and read back from any
// records: every statement either works or fails with a reason, and no count
// in a format makes a record much longer than the format asks for.
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/memory_files.h"
#include "textio/textio.h"

namespace {

using textio::InItem;
using textio::OutItem;
using textio::detail::IoFailure;

// The longest record a format of this length can ask for: every character a
// count of at most 32767 of something at most 32767 wide.
std::size_t longest_record(std::string_view format) {
  return (format.size() + 1) * 32767u * 8u + 64u * 1024u;
}

void write_with(std::string_view format, std::uint8_t mix) {
  static const std::int16_t shorts[3] = {-999, 0, 32767};
  static const std::int32_t ints[4] = {1, -2, 99999, -2147483647};
  static const float reals[3] = {-179.75f, 0.0f, 1e30f};
  const OutItem all[] = {std::int64_t{-123456789},
                         0.25f,
                         std::string_view("ab c"),
                         std::span<const std::int16_t>(shorts),
                         std::span<const std::int32_t>(ints),
                         std::span<const float>(reals),
                         std::int64_t{2009},
                         std::numeric_limits<float>::quiet_NaN()};
  const std::size_t first = mix % 8;
  const std::size_t count = (mix / 8) % (9 - first);
  fuzz::CaptureSink sink;
  try {
    textio::detail::formatted_write(sink, format, std::span<const OutItem>(all + first, count));
  } catch (const IoFailure&) {
  }
  FUZZ_CHECK(sink.text().size() <= longest_record(format) * (count + 1));

  // The same through an internal record: a failure here is the report.
  std::array<char, 40> variable{};
  try {
    textio::write_internal(variable, format, {std::int64_t{7}, 1.5f});
  } catch (const fuzz::ProgramEnded& ended) {
    FUZZ_CHECK(ended.status == 255);
  }
}

void read_with(std::string_view format, std::uint8_t mix, std::vector<std::string> records) {
  std::int16_t shorts[3] = {};
  std::int32_t whole = 0;
  float real = 0;
  bool logical = false;
  std::array<char, 5> chars{};
  std::int32_t ints[2] = {};
  float reals[2] = {};
  const InItem all[] = {&whole,
                        std::span<std::int16_t>(shorts),
                        &real,
                        std::span<char>(chars),
                        &logical,
                        std::span<std::int32_t>(ints),
                        std::span<float>(reals)};
  const std::size_t first = mix % 7;
  const std::size_t count = (mix / 7) % (8 - first);
  const std::string first_record = records.empty() ? std::string() : records.front();
  fuzz::GivenRecords source(std::move(records));
  try {
    textio::detail::formatted_read(source, format, std::span<const InItem>(all + first, count));
  } catch (const IoFailure&) {
  }
  // With both branches named a read always comes back.
  (void)textio::read_internal(first_record, format, {&whole, &real}, {.error = true, .end = true});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::keep_process_alive();
  fuzz::MemoryFiles::installed();  // the reports go nowhere
  fuzz::Input input(data, size);
  const std::uint8_t write_mix = input.byte();
  const std::uint8_t read_mix = input.byte();
  const std::string format(input.line());
  write_with(format, write_mix);
  read_with(format, read_mix, fuzz::ReferenceRecords(input.rest()).strings());
  return 0;
}
