// What every fuzz target shares: a way to run the layer's failure paths
// without the process ending, a plain reference reading of records, and a
// check that stops the run on a broken promise.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "textio/grow_buffer.h"
#include "textio/io_error.h"
#include "textio/statement.h"

namespace fuzz {

// Thrown where the program would have ended (the stop or the I/O error report).
struct ProgramEnded {
  int status;
};

inline void throw_program_ended(int status) { throw ProgramEnded{status}; }

// From now on the stop and the report throw ProgramEnded instead of exiting.
inline void keep_process_alive() { textio::detail::set_end_hook(&throw_program_ended); }

// Marks the targets' own reference readings and checks, which are not under
// test: the fuzzer learns nothing from their branches, and their comparison
// hooks and memory checks would cost more time than the code under test.
#if defined(__clang__)
#define FUZZ_REFERENCE __attribute__((no_sanitize("coverage", "address", "undefined")))
#else
#define FUZZ_REFERENCE
#endif

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

// Takes the fuzz input apart from the front.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : text_(reinterpret_cast<const char*>(data), size) {}
  std::uint8_t byte() {
    if (text_.empty()) return 0;
    auto b = static_cast<std::uint8_t>(text_.front());
    text_.remove_prefix(1);
    return b;
  }
  // Up to the next LF (not included); the LF is taken too.
  std::string_view line() {
    std::size_t lf = text_.find('\n');
    std::string_view taken = text_.substr(0, lf);
    text_.remove_prefix(lf == std::string_view::npos ? text_.size() : lf + 1);
    return taken;
  }
  std::string_view rest() const { return text_; }

 private:
  std::string_view text_;
};

// The records of a file as the layer promises to take them: each ends at LF,
// CR is dropped, TAB becomes blanks up to the next multiple of 8, and what
// follows the last LF is no record.
FUZZ_REFERENCE inline std::string clean_record(std::string_view raw) {
  std::string record;
  record.reserve(raw.size());
  // Runs of ordinary characters are copied whole, found with memchr: a
  // character at a time, the reference reading would cost the fuzzer more
  // than the reader it checks.
  std::size_t cr = raw.find('\r');
  std::size_t tab = raw.find('\t');
  std::size_t at = 0;  // the first character not yet taken
  for (std::size_t special; (special = std::min(cr, tab)) != std::string_view::npos;) {
    record.append(raw.substr(at, special - at));
    if (special == tab) {
      record.append(8 - record.size() % 8, ' ');
      tab = raw.find('\t', special + 1);
    } else {
      cr = raw.find('\r', special + 1);
    }
    at = special + 1;
  }
  record.append(raw.substr(at));
  return record;
}

FUZZ_REFERENCE inline std::vector<std::string> reference_records(
    std::string_view file, textio::UnendedLine unended = textio::UnendedLine::ends_file) {
  std::vector<std::string> records;
  for (std::size_t lf; (lf = file.find('\n')) != std::string_view::npos;) {
    records.push_back(clean_record(file.substr(0, lf)));
    file.remove_prefix(lf + 1);
  }
  if (!file.empty() && unended == textio::UnendedLine::is_record) {
    records.push_back(clean_record(file));
  }
  return records;
}

// Records given in memory, for the statement drivers.
class GivenRecords final : public textio::detail::RecordSource {
 public:
  explicit GivenRecords(std::vector<std::string> records) : records_(std::move(records)) {}
  std::string_view next() override {
    if (at_ >= records_.size()) textio::detail::fail(textio::detail::Reason::end_of_file);
    return records_[at_++];
  }

 private:
  std::vector<std::string> records_;
  std::size_t at_ = 0;
};

// Records written, kept in memory; counts what the statement made.
class CaptureSink final : public textio::detail::RecordSink {
 public:
  textio::detail::GrowBuffer& record() override { return buffer_; }
  void end_record(bool line_end) override {
    if (line_end) buffer_.append('\n');
  }
  std::string_view text() const { return buffer_.view(); }

 private:
  textio::detail::GrowBuffer buffer_;
};

}  // namespace fuzz
