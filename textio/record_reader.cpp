#include "textio/record_reader.h"

#include <algorithm>
#include <cstring>

#include "textio/io_error.h"
#include "textio/os_file.h"
#include "textio/record_rules.h"

namespace textio::detail {

bool RecordReader::fill() {
  if (ended_) return false;
  // Keep only what is not yet taken, then read a block after it.
  base_offset_ += static_cast<off_t>(begin_);
  buffer_.drop_front(begin_);
  begin_ = 0;
  buffer_.reserve(buffer_.size() + next_read_);
  std::size_t room = buffer_.capacity() - buffer_.size();
  ssize_t got = os::read_some(fd_, buffer_.data() + buffer_.size(), room);
  if (got < 0) fail_system(static_cast<int>(-got));
  // Only a read that filled its room asks for a larger one: the read that
  // meets the end of a short file must not.
  if (static_cast<std::size_t>(got) == room) next_read_ = std::min(next_read_ * 2, block_);
  if (got == 0) {
    ended_ = true;
    return false;
  }
  buffer_.resize_down(buffer_.size() + static_cast<std::size_t>(got));
  return true;
}

bool RecordReader::next(std::string_view& record) {
  std::size_t searched = begin_;
  for (;;) {
    const char* base = buffer_.data();
    const void* lf =
        base == nullptr ? nullptr : std::memchr(base + searched, '\n', buffer_.size() - searched);
    if (lf != nullptr) {
      std::size_t end = static_cast<std::size_t>(static_cast<const char*>(lf) - base);
      std::string_view raw(base + begin_, end - begin_);
      begin_ = end + 1;
      record = clean(raw);
      return true;
    }
    std::size_t pending = buffer_.size() - begin_;
    if (!fill()) {
      if (pending == 0 || !unended_line_is_record_) return false;
      std::string_view raw(buffer_.data() + begin_, pending);
      begin_ = buffer_.size();
      record = clean(raw);
      return true;
    }
    searched = pending;  // the bytes already searched moved to the front
  }
}

bool RecordReader::skip() {
  bool taken_any = false;  // of a last line that has no line end
  for (;;) {
    const char* base = buffer_.data();
    if (base != nullptr) {
      const void* lf = std::memchr(base + begin_, '\n', buffer_.size() - begin_);
      if (lf != nullptr) {
        begin_ = static_cast<std::size_t>(static_cast<const char*>(lf) - base) + 1;
        return true;
      }
    }
    // Nothing of this record is needed: drop it all before reading on.
    taken_any = taken_any || begin_ < buffer_.size();
    begin_ = buffer_.size();
    if (!fill()) return taken_any && unended_line_is_record_;
  }
}

std::string_view RecordReader::clean(std::string_view raw) {
  if (!changed_when_taken(raw)) return raw;
  // CRs and TABs are found with memchr and the characters between them taken
  // a run at a time: a CR LF file has a CR in every record.
  const char* p = raw.data();
  const char* const end = p + raw.size();
  auto next = [end](const char* from, char c) {
    const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const char*>(found) : end;
  };
  line_.clear();
  const char* cr = next(p, '\r');
  const char* tab = next(p, '\t');
  while (cr != end || tab != end) {
    const char* special = cr < tab ? cr : tab;
    line_.append(std::string_view(p, static_cast<std::size_t>(special - p)));
    if (special == tab) {
      line_.append(8 - line_.size() % 8, ' ');
      tab = next(special + 1, '\t');
    } else {
      cr = next(special + 1, '\r');
    }
    p = special + 1;
  }
  line_.append(std::string_view(p, static_cast<std::size_t>(end - p)));
  return line_.view();
}

}  // namespace textio::detail
