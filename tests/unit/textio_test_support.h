// Small fixtures for the unit tests: records captured from a write, a source
// of given records, whole files read and written, and a child process run
// with given console input whose console output, error output and exit status
// are returned.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "textio/io_error.h"
#include "textio/statement.h"

namespace textio_test {

// Collects the records of a write as one text, each line end shown as "\n".
class CaptureSink final : public textio::detail::RecordSink {
 public:
  textio::detail::GrowBuffer& record() override { return buffer_; }
  void end_record(bool line_end) override {
    if (line_end) buffer_.append('\n');
  }
  std::string text() const { return std::string(buffer_.view()); }

 private:
  textio::detail::GrowBuffer buffer_;
};

class GivenRecords final : public textio::detail::RecordSource {
 public:
  GivenRecords(std::initializer_list<std::string> records) : records_(records) {}
  std::string_view next() override {
    if (at_ >= records_.size()) textio::detail::fail(textio::detail::Reason::end_of_file);
    return records_[at_++];
  }
  std::size_t taken() const { return at_; }

 private:
  std::vector<std::string> records_;
  std::size_t at_ = 0;
};

inline std::string formatted(std::string_view format,
                             std::initializer_list<textio::OutItem> items) {
  CaptureSink sink;
  textio::detail::formatted_write(sink, format,
                                  std::span<const textio::OutItem>(items.begin(), items.size()));
  return sink.text();
}

inline std::string free_form(std::initializer_list<textio::OutItem> items) {
  CaptureSink sink;
  textio::detail::free_write(sink, std::span<const textio::OutItem>(items.begin(), items.size()));
  return sink.text();
}

inline float float_from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_file(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A fresh directory for one test's files.
inline std::string make_temp_dir() {
  char pattern[] = "/tmp/textio-test-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  return made ? std::string(made) : std::string("/tmp");
}

struct ChildResult {
  std::string out;
  std::string err;
  int status = -1;
};

// Runs `body` in a child process whose console input is `input`; when the
// body returns, the child stops as the programs do (textio::stop).
inline ChildResult run_child(const std::function<void()>& body, std::string_view input) {
  std::string dir = make_temp_dir();
  std::string in = dir + "/stdin", out = dir + "/stdout", err = dir + "/stderr";
  write_file(in, input);
  ::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    int fd_in = ::open(in.c_str(), O_RDONLY);
    int fd_out = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int fd_err = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd_in, 0);
    ::dup2(fd_out, 1);
    ::dup2(fd_err, 2);
    body();
    textio::stop();
  }
  ChildResult result;
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  result.out = read_file(out);
  result.err = read_file(err);
  std::system(("rm -rf " + dir).c_str());
  return result;
}

// Replacements for the OS seam's hooks: every file's reads or writes refused
// as by a file without permission (the console and the report still go
// through), positional reads only after the first `reads_at_before_refusal`.
inline int reads_at_before_refusal = 0;

inline ssize_t reading_refused(int fd, void* buffer, std::size_t count) {
  if (fd <= 2) return ::read(fd, buffer, count);
  errno = EACCES;
  return -1;
}

inline ssize_t reading_at_refused(int fd, void* buffer, std::size_t count, off_t offset) {
  if (reads_at_before_refusal-- > 0) return ::pread(fd, buffer, count, offset);
  errno = EACCES;
  return -1;
}

inline ssize_t writing_refused(int fd, const void* data, std::size_t count) {
  if (fd <= 2) return ::write(fd, data, count);
  errno = EACCES;
  return -1;
}

}  // namespace textio_test
