// The names of a search's output files, made from the input file's name.
#include <algorithm>
#include <string>
#include <string_view>

#include "extract/stages.h"

namespace terravex {

namespace {
constexpr std::size_t kNameLength = 65;
constexpr std::size_t kStemLength = 40;

// A character variable of `length`: cut, or filled with blanks on the right.
std::string fixed_length(std::string value, std::size_t length) {
  value.resize(length, ' ');
  return value;
}
}  // namespace

void stringclean(std::string& string, int size) {
  // Never reach past the variable, whatever the caller claims its size is.
  const int n = std::min(size, static_cast<int>(string.size()));
  if (n < 2) return;
  const std::size_t last = static_cast<std::size_t>(n) - 1;
  for (;;) {
    // One pass drops the first blank of every run it meets: a character moved
    // into position p is not looked at again in the same pass.
    for (std::size_t p = 0; p < last; ++p) {
      if (string[p] == ' ') {
        string.erase(p, 1);
        string.insert(last, 1, ' ');
      }
    }
    bool blank_before_text = false;
    for (std::size_t p = 0; p < last; ++p) {
      if (string[p] == ' ' && string[p + 1] != ' ') blank_before_text = true;
    }
    if (!blank_before_text) return;
  }
}

std::string output_name(const std::string& infl, std::string_view suffix) {
  // The stem keeps INFL's trailing blanks; cleaning closes the gap to the suffix.
  std::string name =
      fixed_length(fixed_length(infl, kStemLength) + std::string(suffix), kNameLength);
  stringclean(name, static_cast<int>(kNameLength));
  return name;
}

void name_outputs(State& s) {
  s.OUTFL = output_name(s.INFL, ".TSF");
  s.OUTFL2 = output_name(s.INFL, ".XY");
}

}  // namespace terravex
