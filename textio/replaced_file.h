// The output side of a unit connected for writing. Records for a regular file
// go to a new file in the same directory, which is put in place of the old
// one only when the unit is closed: at every moment the name holds either the
// whole old file or the whole new one, whatever kills the program. A new file
// that nothing was written to, or whose writing failed, is dropped and the old
// file stays as it was. Anything that is not a regular file (a terminal,
// /dev/null, a FIFO) is written directly: a device is never renamed over.
//
// Where no new file can be put in place by a rename, the old file itself is
// written, as it was allowed to be: the first write cuts it after the new
// records. That is so in a directory that takes no new file or may only grow
// (append-only), in a sticky directory where the runner owns neither the
// directory nor the file and may not act as the file's owner, for a file
// mounted on its own, where the directory's limit on names leaves no room for
// a hidden name, and where the name no longer stands for the opened file. It
// is known at the open, so the close never finds what the open could have
// seen.
//
// Where the system allows it the new file has no name until the close, when
// it is given a hidden name beside the old file just long enough to be put in
// place; elsewhere it has that name from the open. The signal handlers remove
// a hidden name, and a later run one that a run killed outright left behind
// (temporary_names.h).
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "textio/internal_only.h"
#include "textio/temporary_names.h"

namespace textio::detail {

class ReplacedFile {
 public:
  ReplacedFile() = default;
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;
  ~ReplacedFile() { discard(); }

  // `fd` is the named file, opened for writing (created empty if it was
  // missing); it stays the caller's. 0, or -errno when neither a new file nor
  // the old one can take the records.
  int open(int fd, const std::string& name);

  // Writes after what was written before. The first write keeps the first
  // `kept` bytes of the old file in front of the new records: those a unit
  // read before it wrote. 0, or -errno; after a failure a new file will not
  // be put in place.
  int write(const char* data, std::size_t size, std::int64_t kept = 0);

  // True once anything was written to the file (not to a device): the file
  // then ends with what was written.
  bool replaced_on_write() const { return way_ != Way::direct && written_; }

  // Puts the new file in place when something was written and nothing
  // failed, else drops it. 0, or -errno (the old file then stays).
  int finish();

 private:
  enum class Way {
    direct,    // not a regular file: written as it comes
    replaced,  // a new file, put in place by a rename at the close
    in_place,  // the old file itself
  };

  // The new file beside the target: its descriptor, or -errno.
  int make_new_file(mode_t mode);
  // False where the target's directory refuses a rename over it.
  bool rename_allowed() const;
  int keep_start(std::int64_t kept);
  int write_in_place(const char* data, std::size_t size, std::int64_t kept);
  // Gives the new file a fresh hidden name beside the target through `make`
  // (which creates the file, or links it, under that name; -EEXIST when the
  // name is taken) and returns what `make` returned.
  template <typename Make>
  int name_new_file(Make make);
  int put_in_place();
  void discard();

  Way way_ = Way::direct;
  int old_fd_ = -1;        // the named file, for the kept start
  int fd_ = -1;            // where records go
  struct stat old_ {};     // the old file's owner and permission bits
  int directory_ = -1;     // the directory of the file being replaced
  std::string target_;     // the file's name in it
  HiddenNames hidden_;     // the names a new file may have beside it
  std::string temporary_;  // the new file's name while it has one
  int slot_ = -1;          // its registration for removal on a signal
  std::int64_t end_ = 0;   // in place: where the next records go
  bool written_ = false;
  bool failed_ = false;
};

}  // namespace textio::detail
