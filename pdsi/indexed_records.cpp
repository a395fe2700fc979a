#include "pdsi/indexed_records.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <span>

#include "textio/parallel_for.h"
#include "textio/io_error.h"
#include "textio/statement.h"
#include "textio/unit_file.h"

namespace terravex::pdsi {

namespace {

using textio::parallel_for;
using textio::read_at;
using textio::worker_count;
using textio::detail::fail;
using textio::detail::IoFailure;
using textio::detail::Reason;

constexpr std::int64_t kChunk = std::int64_t{256} << 10;
// Header records longer than this, or blocks larger than this, are no
// scPDSI file's; the unit reads them instead.
constexpr std::int64_t kLongestHeader = 4096;
constexpr std::int64_t kLargestBlock = std::int64_t{16} << 20;


// A record's text: every CR in the file stands just before an LF, so
// dropping the last one cleans the record as the unit does.
std::string_view without_cr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// One line from `begin` up to its LF (which lies before `limit`).
bool read_line(int fd, std::int64_t begin, std::int64_t limit, std::string& text) {
  const std::int64_t size = std::min(limit - begin, kLongestHeader + 2);
  text.resize(static_cast<std::size_t>(size));
  if (read_at(fd, text.data(), size, begin) != size) return false;
  const std::size_t lf = text.find('\n');
  if (lf == std::string::npos) return false;  // longer than any header
  text.resize(lf);
  text = std::string(without_cr(text));
  return true;
}

}  // namespace

IndexedRecords::IndexedRecords(int unit, std::int64_t block) : unit_(unit), block_(block) {
  const auto file = textio::unit_file(unit);
  if (!file || block < 1) return;
  try {
    indexed_ = build(file->fd, file->next_record);
  } catch (const std::bad_alloc&) {
    indexed_ = false;
  }
  if (indexed_) fd_ = file->fd;
}

bool IndexedRecords::build(int fd, std::int64_t start) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const std::int64_t size = info.st_size;
  if (start > size) return false;
  const std::size_t chunks = static_cast<std::size_t>((size - start + kChunk - 1) / kChunk);
  const unsigned workers = worker_count();
  std::vector<std::vector<char>> buffers(workers, std::vector<char>(kChunk + 1));

  // First pass: the line ends of every chunk, and nothing the unit would read
  // differently from the bytes as they stand.
  std::vector<std::int64_t> line_ends(chunks, 0);
  std::vector<std::int64_t> last_line_end(chunks, -1);
  std::atomic<bool> declined{false};
  parallel_for(workers, chunks, [&](unsigned worker, std::size_t c) {
    char* buffer = buffers[worker].data();
    const std::int64_t at = start + static_cast<std::int64_t>(c) * kChunk;
    const std::int64_t got = read_at(fd, buffer, kChunk + 1, at);  // and the next chunk's first byte
    const std::int64_t length = std::min(got, kChunk);
    if (got < 0 || std::memchr(buffer, '\t', static_cast<std::size_t>(length)) != nullptr) {
      declined = true;
      return;
    }
    for (const char* p = buffer; (p = static_cast<const char*>(std::memchr(
                                      p, '\r', static_cast<std::size_t>(buffer + length - p)))) != nullptr;
         ++p) {
      if (p + 1 >= buffer + got || p[1] != '\n') {
        declined = true;
        return;
      }
    }
    std::int64_t count = 0;
    for (const char* p = buffer; (p = static_cast<const char*>(std::memchr(
                                      p, '\n', static_cast<std::size_t>(buffer + length - p)))) != nullptr;
         ++p) {
      ++count;
      last_line_end[c] = at + (p - buffer);
    }
    line_ends[c] = count;
  });
  if (declined) return false;

  std::vector<std::int64_t> first_record(chunks, 0);
  count_ = 0;
  end_ = start;
  for (std::size_t c = 0; c < chunks; ++c) {
    first_record[c] = count_;
    count_ += line_ends[c];
    if (last_line_end[c] >= 0) end_ = last_line_end[c] + 1;
  }
  const std::int64_t headers = (count_ + block_ - 1) / block_;
  header_begin_.assign(static_cast<std::size_t>(headers), 0);
  header_text_.assign(static_cast<std::size_t>(headers), std::string());
  if (headers == 0) return true;

  // Second pass: every header record, taken by the chunk that holds the line
  // end before it.
  header_begin_[0] = start;
  if (!read_line(fd, start, end_, header_text_[0])) return false;
  parallel_for(workers, chunks, [&](unsigned worker, std::size_t c) {
    if (declined) return;
    char* buffer = buffers[worker].data();
    const std::int64_t at = start + static_cast<std::int64_t>(c) * kChunk;
    const std::int64_t length = read_at(fd, buffer, kChunk, at);
    if (length < 0) {
      declined = true;
      return;
    }
    std::int64_t record = first_record[c];  // the record whose line end comes next
    const char* end = buffer + length;
    for (const char* p = buffer;
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr;
         ++p, ++record) {
      const std::int64_t header = record + 1;
      if (header % block_ != 0 || header >= count_) continue;
      const std::size_t k = static_cast<std::size_t>(header / block_);
      header_begin_[k] = at + (p + 1 - buffer);
      const char* lf = p + 1 < end ? static_cast<const char*>(std::memchr(
                                         p + 1, '\n', static_cast<std::size_t>(end - p - 1)))
                                   : nullptr;
      if (lf != nullptr && lf - p - 1 <= kLongestHeader) {
        header_text_[k] = std::string(without_cr(std::string_view(p + 1, static_cast<std::size_t>(lf - p - 1))));
      } else if (!read_line(fd, header_begin_[k], end_, header_text_[k])) {
        declined = true;
        return;
      }
    }
  });
  if (declined) return false;
  for (std::size_t k = 0; k < header_begin_.size(); ++k) {
    const std::int64_t next = k + 1 < header_begin_.size() ? header_begin_[k + 1] : end_;
    if (next - header_begin_[k] > kLargestBlock) return false;
  }
  return true;
}

bool IndexedRecords::record(std::int64_t n, std::string_view& text) {
  if (n >= count_) return false;
  const std::int64_t k = n / block_;
  if (n % block_ == 0) {
    text = header_text_[static_cast<std::size_t>(k)];
    return true;
  }
  if (k != cached_block_) {
    const std::size_t index = static_cast<std::size_t>(k);
    const std::int64_t begin = header_begin_[index];
    const std::int64_t end = index + 1 < header_begin_.size() ? header_begin_[index + 1] : end_;
    block_text_.resize(static_cast<std::size_t>(end - begin));
    // The file was read whole already; failing now is the system's failure,
    // which the read reports as unreadable rather than as the file's end.
    if (read_at(fd_, block_text_.data(), end - begin, begin) != end - begin) {
      textio::detail::fail_system(errno != 0 ? errno : EIO);
    }
    block_records_.clear();
    std::string_view rest = block_text_;
    for (std::size_t lf = rest.find('\n'); lf != std::string_view::npos; lf = rest.find('\n')) {
      block_records_.push_back(without_cr(rest.substr(0, lf)));
      rest.remove_prefix(lf + 1);
    }
    cached_block_ = k;
  }
  text = block_records_[static_cast<std::size_t>(n - k * block_)];
  return true;
}

namespace {

// The records of the file from the next one on, as a read statement takes them.
class NextRecords final : public textio::detail::RecordSource {
 public:
  NextRecords(std::int64_t& next, std::function<bool(std::int64_t, std::string_view&)> record)
      : next_(next), record_(std::move(record)) {}
  std::string_view next() override {
    std::string_view text;
    if (!record_(next_, text)) fail(Reason::end_of_file);
    ++next_;
    return text;
  }

 private:
  std::int64_t& next_;
  std::function<bool(std::int64_t, std::string_view&)> record_;
};

// What a statement on the unit does with a failure: its branch, or the report.
textio::ReadStatus settle(const IoFailure& failure, textio::Branches branches, int unit) {
  const bool end = failure.reason == Reason::end_of_file;
  if (end && branches.end) return textio::ReadStatus::end;
  if (!end && branches.error) return textio::ReadStatus::error;
  textio::detail::report(failure, textio::detail::Statement::read, unit);
}

}  // namespace

textio::ReadStatus IndexedRecords::read(std::string_view format,
                                        std::initializer_list<textio::InItem> items,
                                        textio::Branches branches) {
  if (!indexed_) return textio::read(unit_, format, items, branches);
  try {
    NextRecords source(next_, [this](std::int64_t n, std::string_view& text) { return record(n, text); });
    textio::detail::formatted_read(source, format, std::span<const textio::InItem>(items.begin(), items.size()));
    return textio::ReadStatus::done;
  } catch (const IoFailure& failure) {
    return settle(failure, branches, unit_);
  }
}

textio::ReadStatus IndexedRecords::skip(textio::Branches branches) {
  if (!indexed_) return textio::skip_record(unit_, branches);
  if (next_ >= count_) return settle(IoFailure{Reason::end_of_file, 0}, branches, unit_);
  ++next_;
  return textio::ReadStatus::done;
}

}  // namespace terravex::pdsi
