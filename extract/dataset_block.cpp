// The data-set block: one dialogue for every release, driven by its table.
#include <string_view>

#include "extract/dataset.h"
#include "extract/dataset_texts.h"
#include "extract/stages.h"
#include "extract/units.h"
#include "textio/textio.h"

namespace terravex {
namespace dataset {
namespace {

void write_records(std::span<const std::string_view> records) {
  for (std::string_view format : records) textio::write(textio::kConsole, format);
}

void show(const Text& text) {
  write_records(text.records);
  if (!text.pause.empty()) textio::pause(text.pause);
}

void show_condenser_help(const CondenserHelp& help) {
  textio::write(textio::kConsole, help.size_line);
  textio::write(textio::kConsole, kHelpTherefore);
  textio::write(textio::kConsole, help.reduced_line);
  textio::write(textio::kConsole, kHelpDistribution);
  textio::write(textio::kConsole, help.release_line);
  write_records(kHelpListFile);
  textio::write(textio::kConsole, help.example_line);
  write_records(kHelpProcedure);
  write_records(help.expected_files);
  write_records(help.note);
  textio::write(textio::kConsole, kHelpGoodLuck);
  textio::write(textio::kConsole, help.sign_off);
  textio::pause(kPauseContinueUpper);
}

// A negative answer has no row, yet on every two-column menu it counts as a
// variable below the scPDSI choices and is shown the CRU TS citation.
Citation citation_of(const CatalogueRow* row, std::int32_t answer) {
  if (row != nullptr) return row->citation;
  return answer < 0 ? Citation::cru : Citation::none;
}

void show_citation(const DataSet& set, Citation citation) {
  if (citation == Citation::cru) show(*set.cru_citation);
  if (citation == Citation::scpdsi) show(*set.scpdsi_citation);
}

void show_notice(const Notice& notice, std::string_view infl) {
  textio::write(textio::kConsole, notice.headline, {infl});
  show(notice.rest);
}

void assign(State& s, const CatalogueRow& row) {
  s.TMAX = row.last_year;
  s.DATTYPE = textio::fixed(row.dattype, s.DATTYPE.size());
  s.TITLE = textio::fixed(row.title, s.TITLE.size());
  s.RFMT = textio::fixed(row.rfmt, s.RFMT.size());
  s.INFL = textio::fixed(row.infl, s.INFL.size());
  s.MULT = row.mult;
}

}  // namespace
}  // namespace dataset

void run_dataset_block(State& s) {
  using namespace dataset;
  const DataSet* found = data_set(s.CRU);
  if (found == nullptr) return;  // the driver offers only 1 to 5
  const DataSet& set = *found;

  show(set.raw_file_list);
  show_condenser_help(set.condenser_help);
  for (;;) {
    write_records(set.variable_menu);
    textio::read(textio::kConsole, set.answer_format, {&s.VARTYPE});
    const CatalogueRow* row = find_row(set, s.VARTYPE);
    show_citation(set, citation_of(row, s.VARTYPE));
    s.TMAX = set.last_year;  // a row with a shorter record sets its own below
    if (s.VARTYPE == 0) {
      textio::write(textio::kConsole, kEndingLine);
      textio::stop();
    }
    if (row == nullptr) continue;  // a number the menu does not offer: ask again
    assign(s, *row);
    s.OK1 = textio::exists(s.INFL);
    if (s.OK1) {
      textio::open_read(kInputUnit, s.INFL, textio::UnendedLine::ends_file);
      return;
    }
    show_notice(row->notice == MissingNotice::scpdsi_file ? kScpdsiFileNotice : kMissingFileNotice,
                s.INFL);
  }
}

}  // namespace terravex
