// Files held in memory, reached by the layer through its OS seam: a fuzz run
// opens, reads and writes them without one system call. A name that begins
// with "mem:" is one of these files; any other name is a real file. While
// installed, the console is in memory too: descriptor 0 reads the typed
// answers, and what goes to descriptors 1 and 2 is dropped.
//
// Files are made, opened and closed only where no other thread reads; reads
// by position may come from any thread.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "textio/os_file.h"

namespace fuzz {

class MemoryFiles {
 public:
  // The files, with the seam's hooks pointing at them from the first call on.
  static MemoryFiles& installed() {
    static MemoryFiles* files = [] {
      auto* made = new MemoryFiles;
      textio::os::Hooks& hooks = textio::os::hooks;
      hooks.open = open;
      hooks.read = read;
      hooks.pread = pread;
      hooks.write = write;
      hooks.pwrite = pwrite;
      hooks.close = close;
      hooks.fstat = fstat;
      return made;
    }();
    return *files;
  }

  // A regular file of that content, made or refilled.
  void fill(std::string_view name, std::string_view text) { file(name, true).text.assign(text); }
  // A file that is no regular file, as a pipe or a device: the layer writes it
  // directly. Emptied; `written` gives what went to it since.
  void make_sink(std::string_view name) { file(name, false).text.clear(); }
  const std::string& written(std::string_view name) { return file(name, false).text; }
  // The console's answers from here on.
  void type_answers(std::string_view answers) {
    keyboard_.text.assign(answers);
    console_[0].at = 0;
  }

 private:
  struct File {
    std::string text;
    bool regular = true;
    ino_t inode = 0;
  };
  struct Descriptor {
    File* file = nullptr;  // nullptr: a console descriptor whose output is dropped
    std::size_t at = 0;
    bool in_use = false;
  };
  static constexpr int kFirstDescriptor = 1 << 20;

  MemoryFiles() { console_[0] = {&keyboard_, 0, true}; }

  File& file(std::string_view name, bool regular) {
    auto [found, made] = files_.try_emplace(std::string(name));
    if (made) {
      found->second = std::make_unique<File>();
      found->second->inode = static_cast<ino_t>(files_.size());
    }
    found->second->regular = regular;
    return *found->second;
  }

  // The descriptor's state, or nullptr for a real descriptor. Every read
  // asks: a table by number, not a search.
  static Descriptor* find(int fd) {
    MemoryFiles& self = installed();
    if (fd >= 0 && fd < 3) return &self.console_[fd];
    if (fd < kFirstDescriptor) return nullptr;
    const auto slot = static_cast<std::size_t>(fd - kFirstDescriptor);
    if (slot >= self.open_.size() || !self.open_[slot].in_use) return nullptr;
    return &self.open_[slot];
  }

  static int open(int directory, const char* path, int flags, mode_t mode) {
    const std::string_view name(path);
    if (!name.starts_with("mem:")) {
      return textio::os::system_hooks().open(directory, path, flags, mode);
    }
    MemoryFiles& self = installed();
    auto found = self.files_.find(std::string(name));
    if (found == self.files_.end()) {
      errno = ENOENT;
      return -1;
    }
    // The lowest free number, so that the table stays as small as the most
    // files ever open at once.
    std::size_t slot = 0;
    while (slot < self.open_.size() && self.open_[slot].in_use) ++slot;
    if (slot == self.open_.size()) self.open_.emplace_back();
    self.open_[slot] = {found->second.get(), 0, true};
    return kFirstDescriptor + static_cast<int>(slot);
  }

  // Up to `count` characters of the descriptor's file from `offset` on.
  static std::size_t copy_out(const Descriptor& d, void* buffer, std::size_t count,
                              std::size_t offset) {
    FUZZ_CHECK(d.file != nullptr);
    const std::string& text = d.file->text;
    const std::size_t at = std::min(offset, text.size());
    const std::size_t n = std::min(count, text.size() - at);
    std::memcpy(buffer, text.data() + at, n);
    return n;
  }

  static ssize_t read(int fd, void* buffer, std::size_t count) {
    Descriptor* d = find(fd);
    if (d == nullptr) return textio::os::system_hooks().read(fd, buffer, count);
    const std::size_t got = copy_out(*d, buffer, count, d->at);
    d->at += got;
    return static_cast<ssize_t>(got);
  }

  static ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) {
    Descriptor* d = find(fd);
    if (d == nullptr) return textio::os::system_hooks().pread(fd, buffer, count, offset);
    return static_cast<ssize_t>(copy_out(*d, buffer, count, static_cast<std::size_t>(offset)));
  }

  static ssize_t write(int fd, const void* data, std::size_t count) {
    Descriptor* d = find(fd);
    if (d == nullptr) return textio::os::system_hooks().write(fd, data, count);
    if (d->file == nullptr) return static_cast<ssize_t>(count);  // console output
    FUZZ_CHECK(!d->file->regular);                               // regular files are only read
    d->file->text.append(static_cast<const char*>(data), count);
    return static_cast<ssize_t>(count);
  }

  // Regular memory files are only read, and a sink, like a pipe, has no
  // position to write at.
  static ssize_t pwrite(int fd, const void* data, std::size_t count, off_t offset) {
    Descriptor* d = find(fd);
    if (d == nullptr) return textio::os::system_hooks().pwrite(fd, data, count, offset);
    FUZZ_CHECK(d->file == nullptr || !d->file->regular);
    errno = ESPIPE;
    return -1;
  }

  static int close(int fd) {
    if (fd < kFirstDescriptor) return textio::os::system_hooks().close(fd);
    Descriptor* d = find(fd);
    FUZZ_CHECK(d != nullptr);
    *d = {};
    return 0;
  }

  static int fstat(int fd, struct stat* info) {
    Descriptor* d = find(fd);
    if (d == nullptr) return textio::os::system_hooks().fstat(fd, info);
    *info = {};
    if (d->file == nullptr) {
      info->st_mode = S_IFCHR | 0666;
      return 0;
    }
    info->st_mode = (d->file->regular ? S_IFREG : S_IFIFO) | 0644;
    info->st_dev = 1;
    info->st_ino = d->file->inode;
    info->st_size = static_cast<off_t>(d->file->text.size());
    return 0;
  }

  std::unordered_map<std::string, std::unique_ptr<File>> files_;
  File keyboard_;
  std::array<Descriptor, 3> console_{};  // 0 reads the answers; 1 and 2 drop output
  std::vector<Descriptor> open_;         // descriptor kFirstDescriptor + n at n
};

}  // namespace fuzz
