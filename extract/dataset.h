// The data-set catalogue: what each CRU TS release shows and offers. The block
// that runs the dialogue (dataset_block.cpp) is the same for every release; a
// release is only the data below, one table per file (dataset_ts30.cpp ...).
// Two releases are compared by reading their two tables side by side.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace terravex::dataset {

// Console records, each a format written with no values, then an optional pause.
struct Text {
  std::span<const std::string_view> records;
  std::string_view pause;  // empty: no pause prompt follows
};

// The condenser help text. Its other lines are the same for every release and
// live with the block; these are the ones a release sets, in the order shown.
struct CondenserHelp {
  std::string_view size_line;     // "The original uncompressed ... (size)."
  std::string_view reduced_line;  // "file size to ... by using the program Siftrow ..."
  std::string_view release_line;  // "TS3.x files and in so doing reduces ..."
  std::string_view example_line;  // "(e.g., raw name > raw name.new"
  std::span<const std::string_view> expected_files;  // the last one ends with an empty line
  std::span<const std::string_view> note;            // after the expected files (may be empty)
  std::string_view sign_off;                         // one line, then an empty line
};

// Which citation text a choice shows before its file is sought.
enum class Citation { none, cru, scpdsi };

// What the user is told when the choice's input file is not there.
enum class MissingNotice { missing_file, scpdsi_file };

// One choice of the variable menu: the catalogue entry it assigns and how the
// block treats it.
struct CatalogueRow {
  std::int32_t choice;
  std::string_view dattype;  // 12 characters once stored
  std::string_view title;    // 27
  std::string_view rfmt;     // 65
  std::string_view infl;     // 65, a name in the current directory
  float mult;
  std::int32_t last_year;  // TMAX for this choice
  Citation citation;
  MissingNotice notice;
  bool on_menu;  // false: a working choice the menu does not list
};

struct DataSet {
  std::int32_t cru;  // number on the data-set menu
  Text raw_file_list;
  CondenserHelp condenser_help;
  std::span<const std::string_view> variable_menu;  // the return point; ends with the prompt
  std::string_view answer_format;  // "(i1)" or "(i2)": how many columns of the answer count
  const Text* cru_citation;        // the release's form of the CRU TS citation
  const Text* scpdsi_citation;     // and of the scPDSI citation
  std::int32_t last_year;          // TMAX as soon as an answer is read
  std::span<const CatalogueRow> catalogue;
};

const DataSet& ts30();
const DataSet& ts31();
const DataSet& ts32();
const DataSet& ts321();
const DataSet& ts322();

// The data set of data-set number `cru` (1 to 5); nullptr for any other.
const DataSet* data_set(std::int32_t cru);

// The row of `choice`, or nullptr when the catalogue has none (0 included).
const CatalogueRow* find_row(const DataSet& set, std::int32_t choice);

}  // namespace terravex::dataset
