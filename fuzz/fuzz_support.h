// What every fuzz target shares: a way to run the layer's failure paths
// without the process ending, a plain reference reading of records, and a
// check that stops the run on a broken promise.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// The layer's reading of one line (without its LF), written from `out` on:
// CR dropped, TAB a blank and then blanks up to the next multiple of 8.
// `out` has room for the line's length plus 7 for each TAB in it. Returns
// one past the last character written. A character at a time, uninstrumented:
// the reference reading must cost the fuzzer less than the reader it checks.
FUZZ_REFERENCE inline char* clean_into(const char* raw, const char* end, char* out) {
  char* const first = out;
  for (; raw < end; ++raw) {
    const char c = *raw;
    if (c == '\r') continue;
    if (c == '\t') {
      do *out++ = ' ';
      while ((out - first) % 8 != 0);
      continue;
    }
    *out++ = c;
  }
  return out;
}

FUZZ_REFERENCE inline std::size_t room_to_clean(const char* raw, const char* end) {
  std::size_t room = static_cast<std::size_t>(end - raw);
  for (; raw < end; ++raw) room += *raw == '\t' ? 7 : 0;
  return room;
}

// Room for characters, kept from call to call and never cleared.
class Scratch {
 public:
  char* room(std::size_t size) {
    if (size > size_) {
      buffer_.reset(new char[size]);
      size_ = size;
    }
    return buffer_.get();
  }
  const char* data() const { return buffer_.get(); }

 private:
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
};

// One line as the layer takes it, in `scratch`.
FUZZ_REFERENCE inline std::string_view clean_record(std::string_view raw, Scratch& scratch) {
  const char* end = raw.data() + raw.size();
  char* first = scratch.room(room_to_clean(raw.data(), end));
  char* last = clean_into(raw.data(), end, first);
  return {first, static_cast<std::size_t>(last - first)};
}

// The records of a file as the layer promises to take them: each ends at LF,
// is read as clean_into reads it, and what follows the last LF is no record
// unless the layer is told that it is. Kept in one buffer.
class ReferenceRecords {
 public:
  FUZZ_REFERENCE explicit ReferenceRecords(
      std::string_view file, textio::UnendedLine unended = textio::UnendedLine::ends_file) {
    const char* raw = file.data();
    const char* const end = raw + file.size();
    char* const first = text_.room(room_to_clean(raw, end));
    char* out = first;
    for (const char* lf; raw < end; raw = lf + 1) {
      lf = static_cast<const char*>(std::memchr(raw, '\n', static_cast<std::size_t>(end - raw)));
      if (lf == nullptr) {
        if (unended == textio::UnendedLine::is_record) {
          out = clean_into(raw, end, out);
          ends_.push_back(static_cast<std::size_t>(out - first));
        }
        break;
      }
      out = clean_into(raw, lf, out);
      ends_.push_back(static_cast<std::size_t>(out - first));
    }
  }

  std::size_t size() const { return ends_.size(); }
  std::string_view operator[](std::size_t n) const {
    const std::size_t begin = n == 0 ? 0 : ends_[n - 1];
    return {text_.data() + begin, ends_[n] - begin};
  }
  std::vector<std::string> strings() const {
    std::vector<std::string> all;
    all.reserve(size());
    for (std::size_t n = 0; n < size(); ++n) all.emplace_back((*this)[n]);
    return all;
  }

 private:
  Scratch text_;
  std::vector<std::size_t> ends_;  // one past each record in text_
};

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
