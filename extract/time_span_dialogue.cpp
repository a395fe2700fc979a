// The time span: the first and the last year of data wanted, within the years
// the chosen data set holds, then a confirmation.
#include <cstdint>

#include "extract/stages.h"
#include "textio/textio.h"

namespace terravex {

namespace {

using textio::kConsole;

// Every input file begins with January 1901.
constexpr std::int32_t kFirstYearOfData = 1901;

// A year typed in four columns. An unreadable one is asked again, silently;
// but the end of the console input has no branch here, so it ends the run
// with the report instead of asking forever.
bool read_year(std::int32_t& year) {
  return textio::read(kConsole, "(i4)", {&year}, {.error = true}) == textio::ReadStatus::done;
}

void ask_first_year(State& s) {
  for (;;) {
    textio::write(kConsole, "(/,8x,'Enter the First Year Of Data.')");
    textio::write(kConsole, "(8x,'FYOD ==> ',$)");
    if (!read_year(s.YRMIN)) continue;
    if (s.YRMIN < kFirstYearOfData || s.YRMIN > s.TMAX) {
      textio::write(kConsole, "(/8x,'*WARNING* FYOD must be >= ',i4,' and <= ',i4)",
                    {std::int64_t{kFirstYearOfData}, std::int64_t{s.TMAX}});
      continue;
    }
    return;
  }
}

void ask_last_year(State& s) {
  for (;;) {
    textio::write(kConsole, "(/8x,'Enter the Last Year Of Data.')");
    textio::write(kConsole, "(8x,'LYOD ==> ',$)");
    if (!read_year(s.YRMAX)) continue;
    if (s.YRMAX < s.YRMIN || s.YRMAX > s.TMAX) {
      textio::write(kConsole, "(/8x,'*WARNING* LYOD must be >= ',i4,' and <= ',i4)",
                    {std::int64_t{s.YRMIN}, std::int64_t{s.TMAX}});
      continue;
    }
    return;
  }
}

}  // namespace

void time_span_dialogue(State& s) {
  do {
    textio::write(kConsole, "(/1x,'Define the time span to select data from;')");
    textio::write(kConsole, "(1x,'Valid years are ',i4, '-',i4)",
                  {std::int64_t{kFirstYearOfData}, std::int64_t{s.TMAX}});
    ask_first_year(s);
    ask_last_year(s);
    textio::write(kConsole, "(/1x,'Values Entered are:')");
    textio::write(kConsole, "(/1x,'yrmin= ',i5,' yrmax= ',i5)",
                  {std::int64_t{s.YRMIN}, std::int64_t{s.YRMAX}});
    textio::write(kConsole, "(/1x,'Is this ok? [T]rue or [F]alse ==> ',$)");
    textio::read_free(kConsole, {&s.OK1});
  } while (!s.OK1);
}

}  // namespace terravex
