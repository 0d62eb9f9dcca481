/*
 * Walks forward from the header's count one entry at a time, extending the count until a record
 * fails the status test or ESC is read.
 */
#include "catalog/files/repair_entry_count.h"

#include <cmath>

#include "frame/text/number_format.h"
#include "frame/toolbox/toolbox.h"
#include "platform/keys.h"

namespace vlm {

RepairResult repairEntryCount(OpenCatalog& files, CatalogDescription& catalog, Toolbox& toolbox,
                              int attribute) {
  catalog.currentEntry = catalog.entryCount + 1;
  while (catalog.entryCount < kMaxEntryNumber) {
    double status = files.readEntry(catalog.currentEntry).status;
    // Written as a negation so that a NaN also ends the loop.
    if (!(status >= 0 && status <= 100)) break;
    double rounded = std::round(status);
    // 1.6 rounds to 2 and is counted; 12.6 rounds to 13 and stops the search.
    if (rounded < 2 || rounded > 12) break;
    // Stored before entryCount moves, so an ESC below leaves file and memory agreeing.
    files.writeEntryCount(catalog.currentEntry);
    catalog.entryCount = catalog.currentEntry;
    catalog.currentEntry = catalog.entryCount + 1;
    toolbox.printAtPos(2, 59, formatNumber(catalog.currentEntry, " SEARCHING ########,"),
                       attribute);
    std::string key = toolbox.console().readKey();
    if (key.size() == 1 && key[0] == key::kEsc) return RepairResult::kEscape;
  }
  return RepairResult::kDone;
}

}  // namespace vlm
