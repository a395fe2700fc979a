// What the data-set block hands back: the catalogue entry in the State, at its
// fixed lengths, and the input file open on unit 13 at its first record. The
// console side of the block is covered by the end-to-end cases.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "extract/stages.h"
#include "textio/textio.h"
#include "textio_test_support.h"

namespace terravex {
namespace {

struct BlockCase {
  const char* name;
  std::int32_t cru;
  std::string answers;               // console lines, pauses included
  std::vector<std::string> present;  // files in the working directory
  std::string entry;  // VARTYPE|DATTYPE|TITLE|RFMT|INFL|MULT|TMAX, trailing blanks cut
};

std::string cut(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Runs the block in a child process inside a directory holding `present`,
// then writes the entry and the first record of unit 13 on one console line.
std::string run_block(const BlockCase& c) {
  const std::string dir = textio_test::make_temp_dir();
  for (const std::string& name : c.present) textio_test::write_file(dir + "/" + name, "first\n");
  const auto result = textio_test::run_child(
      [&] {
        if (::chdir(dir.c_str()) != 0) return;
        State s;
        s.CRU = c.cru;
        s.MULT = 0.1f;
        run_dataset_block(s);
        std::string first(8, '?');
        textio::read(13, "(a)", {std::span<char>(first)});
        textio::write(textio::kConsole,
                      "(/'ENTRY ',i2,'|',a,'|',a,'|',a,'|',a,'|',a,'|',a,'|',f4.2,'|',i4,'|',a)",
                      {std::int64_t{s.VARTYPE}, s.DATTYPE, cut(s.TITLE), cut(s.RFMT), cut(s.INFL),
                       std::to_string(s.DATTYPE.size()) + "," + std::to_string(s.TITLE.size()),
                       std::to_string(s.RFMT.size()) + "," + std::to_string(s.INFL.size()), s.MULT,
                       std::int64_t{s.TMAX}, first});
      },
      c.answers);
  std::system(("rm -rf " + dir).c_str());
  EXPECT_EQ(result.status, 0) << result.err;
  const auto at = result.out.rfind("ENTRY ");
  if (at == std::string::npos) {
    return "no entry; output ends: " +
           result.out.substr(result.out.size() > 300 ? result.out.size() - 300 : 0);
  }
  return result.out.substr(at + 6, result.out.find('\n', at) - at - 6);
}

// The two pauses of the block (raw data file list, condenser help) come first.
const BlockCase kCases[] = {
    {"missing frost days then mean temperature",
     2,
     "\n\n9\n\n\n2\n\n",
     {"cru_ts_3_10.1901.2009.tmp.dat.new"},
     " 2|CRUts3.1tmp.|glo.tmp. degC*10|RFMT=(1x,i4,12f6.1)|cru_ts_3_10.1901.2009.tmp.dat.new"
     "|12,27|65,65|0.10|2009|first   "},
    {"frost days scaled by hundredths",
     2,
     "\n\n9\n\n",
     {"cru_ts_3_10.1901.2009.frs.dat.new"},
     " 9|CRUts3.1frs.|glo.frs.days*100|RFMT=(1x,i4,12f6.2)|cru_ts_3_10.1901.2009.frs.dat.new"
     "|12,27|65,65|0.01|2009|first   "},
    {"TS3.0 cloud cover ends in 2002",
     1,
     "\n\n8\n",
     {"cru_ts_3_00.1901.2006.cld.dat.new"},
     " 8|CRUts3.0cld.|glo.cld. %*10|RFMT=(1x,i4,12f6.1)|cru_ts_3_00.1901.2006.cld.dat.new"
     "|12,27|65,65|0.10|2002|first   "},
    {"TS3.0 missing cloud cover does not keep 2002",
     1,
     "\n\n8\n\n1\n",
     {"cru_ts_3_00.1901.2006.pre.dat.new"},
     " 1|CRUts3.0ppt.|glo.pre. mm|RFMT=(1x,i4,12f6.1)|cru_ts_3_00.1901.2006.pre.dat.new"
     "|12,27|65,65|0.10|2006|first   "},
    {"TS3.0 scPDSI is choice 7",
     1,
     "\n\n7\n",
     {"scPDSI.dat"},
     " 7|scPDSI.dat. |scPDSI|RFMT=(1x,i4,12f6.2)|scPDSI.dat|12,27|65,65|0.10|2006|first   "},
    {"TS3.1 PET has a blank title",
     2,
     "\n\n7\n\n",
     {"cru_ts_3_10.1901.2009.pet.dat.new"},
     " 7|CRUts3.1pet.||RFMT=(1x,i4,12f6.1)|cru_ts_3_10.1901.2009.pet.dat.new"
     "|12,27|65,65|0.10|2009|first   "},
    {"TS3.2 unlisted choice 12",
     3,
     "\n\n12\n",
     {"world.scPDSI_2013.dat"},
     "12|scPDSI.dat. |2013|RFMT=(1x,i4,12f6.2)|world.scPDSI_2013.dat|12,27|65,65|0.10|2011|first  "
     " "},
    {"TS3.21 Thornthwaite file as spelt on disk",
     4,
     "\n\n11\n\n",
     {"world.scPDSI_Thornwaite_2012.dat"},
     "11|scPDSI.dat. |2012|RFMT=(1x,i4,12f6.2)|world.scPDSI_Thornwaite_2012.dat"
     "|12,27|65,65|0.10|2012|first   "},
    {"TS3.22 scPDSI ends in 2012",
     5,
     "\n\n12\n\n",
     {"world.scPDSI_PenmanMonteith_2012.dat"},
     "12|scPDSI.dat. |2012|RFMT=(1x,i4,12f6.2)|world.scPDSI_PenmanMonteith_2012.dat"
     "|12,27|65,65|0.10|2012|first   "},
    {"TS3.22 grid variable after a missing scPDSI file ends in 2013",
     5,
     "\n\n11\n\n\n2\n\n",
     {"cru_ts3.22.1901.2013.tmp.dat.new"},
     " 2|CRU3.2.2tmp.|glo.tmp. degC*10|RFMT=(1x,i4,12f6.1)|cru_ts3.22.1901.2013.tmp.dat.new"
     "|12,27|65,65|0.10|2013|first   "},
};

TEST(DataSetBlock, HandsBackTheEntryAndTheOpenInputFile) {
  for (const BlockCase& c : kCases) {
    EXPECT_EQ(run_block(c), c.entry) << c.name;
  }
}

}  // namespace
}  // namespace terravex
