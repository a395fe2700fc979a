// Finding a data set and a row of its catalogue.
#include <algorithm>

#include "extract/dataset.h"

namespace terravex::dataset {

// Maps a data-set menu number to its release table: 1 is TS3.0, 2 TS3.1, 3 TS3.2, 4 TS3.21 and 5
// TS3.22. Any other number gives nullptr, and run_dataset_block then returns at once.
const DataSet* data_set(std::int32_t cru) {
  switch (cru) {
    case 1:
      return &ts30();
    case 2:
      return &ts31();
    case 3:
      return &ts32();
    case 4:
      return &ts321();
    case 5:
      return &ts322();
    default:
      return nullptr;
  }
}

const CatalogueRow* find_row(const DataSet& set, std::int32_t choice) {
  // Searches the rows in table order and ignores on_menu, so the first row with a matching choice
  // wins.
  const auto it = std::find_if(set.catalogue.begin(), set.catalogue.end(),
                               [choice](const CatalogueRow& row) { return row.choice == choice; });
  return it == set.catalogue.end() ? nullptr : &*it;
}

}  // namespace terravex::dataset
