// Names of new files that exist only while a file is being replaced. They are
// registered while they exist, so that SIGINT, SIGTERM and SIGHUP remove them
// before the process ends, and so does the end of the program.
//
// The signal handlers are installed with the first name (and only where the
// signal is not ignored). A forked child never removes its parent's names.
//
// Nothing removes the name of a run killed outright (SIGKILL, a crash, the
// machine going down): the next run that replaces the same file does, once
// the run that made it has ended. A live run holds its new file (os::hold).
//
// Names are kept relative to a descriptor of their directory, so a directory
// too deep for a whole path to name its files still takes them.
#pragma once

#include <string>
#include <string_view>

#include "textio/internal_only.h"

namespace textio::detail {

// The hidden names beside one target, worked out once: the target's own name,
// cut to fit the directory's limit on names, then the process and a counter.
class HiddenNames {
 public:
  HiddenNames() = default;
  // `directory` is a descriptor of the target's directory, which stays the
  // caller's; `target` the target's name in it.
  HiddenNames(int directory, std::string_view target);

  // False when no hidden name fits the directory's limit on names.
  bool fit() const { return !prefix_.empty(); }
  int directory() const { return directory_; }
  // A name in the directory that no other run picks; empty when none fits.
  std::string fresh() const;
  // Removes the names that ended runs left behind: at once when something
  // was written to them, else once they have been left alone for a minute.
  void remove_leftovers() const;

 private:
  int directory_ = -1;
  std::string prefix_;  // "." and the target's name, cut to fit, then "."
};

// Registers `name` in the directory open on `directory`, which must stay open
// until the name is forgotten; returns the slot to give back to
// `forget_temporary`, or -1 when every slot is taken (the name then goes
// unguarded).
int remember_temporary(int directory, const std::string& name);
void forget_temporary(int slot);
// Removes every name still registered (async-signal-safe).
void remove_temporaries();

}  // namespace textio::detail
