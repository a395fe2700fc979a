// Free-form reads of any records into any list of integers, reals, logicals
// and character variables: values, repeats, nulls, slashes and quotes either
// read or fail with a reason; nothing crashes, and a repeat count never makes
// anything its own size.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/memory_files.h"
#include "textio/textio.h"

namespace {

using textio::InItem;
using textio::detail::IoFailure;

struct Variables {
  std::int16_t short_value = 0;
  std::int32_t int_value = 0;
  float real_value = 0;
  bool logical = false;
  std::array<char, 1> letter{};
  std::array<char, 8> word{};
  std::array<std::int32_t, 720> row{};
  std::array<float, 3> reals{};
};

InItem item(Variables& v, std::uint8_t kind) {
  switch (kind % 8) {
    case 0:
      return &v.short_value;
    case 1:
      return &v.int_value;
    case 2:
      return &v.real_value;
    case 3:
      return &v.logical;
    case 4:
      return std::span<char>(v.letter);
    case 5:
      return std::span<char>(v.word);
    case 6:
      return std::span<std::int32_t>(v.row);
    default:
      return std::span<float>(v.reals);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::keep_process_alive();
  fuzz::MemoryFiles::installed();  // the reports go nowhere
  fuzz::Input input(data, size);
  Variables v;
  std::vector<InItem> items;
  const std::size_t count = input.byte() % 6;
  for (std::size_t i = 0; i < count; ++i) items.push_back(item(v, input.byte()));

  fuzz::GivenRecords records(fuzz::ReferenceRecords(input.rest()).strings());
  try {
    textio::detail::free_read(records, items);
  } catch (const IoFailure&) {
  }

  // The first line as one answer in an internal record, as the region
  // dialogue reads a bound.
  std::string_view answer = input.rest().substr(0, input.rest().find('\n'));
  float bound = 0;
  (void)textio::read_free_internal(answer.substr(0, 8), {&bound}, {.error = true, .end = true});
  return 0;
}
