// The entry-count repair, run every time the main screen is entered: entries that lie
// beyond the count in the header (a save that wrote the entry but not the new count) are
// taken into the count again.
#ifndef VLM_CATALOG_FILES_REPAIR_ENTRY_COUNT_H_
#define VLM_CATALOG_FILES_REPAIR_ENTRY_COUNT_H_

#include "catalog/files/catalog_description.h"
#include "catalog/files/open_catalog.h"

namespace vlm {

class Toolbox;

enum class RepairResult {
  kDone,    // the count is right (perhaps after repairs)
  kEscape,  // the user pressed ESC: the program is to end as the exit item ends it
};

// While the record after the last counted entry holds a status that lies between 0 and
// 100 and rounds to 2..12, that entry is counted: the header gets the new count,
// entryCount and currentEntry (= entryCount + 1) follow, and " SEARCHING ########," with
// currentEntry is shown at row 2, column 59 in `attribute`. An entry taken in whose save
// stopped before it was linked into the sort chain (it names the chain's last entry as its
// previous and itself as its next) is linked in as the last entry. First of all, a journal
// of a move in the chain that a save left is done again (chain_journal.h). A waiting key is taken
// after each step; ESC stops the repair with kEscape (the counts written so far stay).
RepairResult repairEntryCount(OpenCatalog& files, CatalogDescription& catalog, Toolbox& toolbox,
                              int attribute);

}  // namespace vlm

#endif  // VLM_CATALOG_FILES_REPAIR_ENTRY_COUNT_H_
