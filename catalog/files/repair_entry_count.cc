#include "catalog/files/repair_entry_count.h"

#include <cmath>

#include "catalog/files/chain_journal.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/toolbox.h"
#include "platform/keys.h"

namespace vlm {
namespace {

// An entry taken in by the repair may have been saved as far as being marked active but
// not linked into the sort chain: its record then names the chain's last entry as its
// previous one and itself as its next. The link is finished as the save would have: the
// last entry's next, then the chain's last (and first, for the first entry) in record 26.
void finishChainLink(OpenCatalog& files, CatalogDescription& c, int32_t n, const Entry& e) {
  if (!c.chainOn || e.next != n || c.chainLast == n) return;
  bool firstEntry = c.entryCount == 0 && e.previous == n;
  bool afterLast = c.chainLast >= 1 && c.chainLast < n && e.previous == c.chainLast;
  if (!firstEntry && !afterLast) return;
  if (afterLast) {
    files.readEntry(c.chainLast);
    setEntryNumber(files.entryBuffer(), files.layout(), kNextField, n);
    files.writeEntry(c.chainLast);
  } else {
    c.chainFirst = n;
  }
  c.chainLast = n;
  files.writeChainEnds(c.chainLast, c.chainFirst);
}

}  // namespace

RepairResult repairEntryCount(OpenCatalog& files, CatalogDescription& catalog, Toolbox& toolbox,
                              int attribute) {
  // A save stopped while it moved an entry in the sort chain is finished first.
  replayChainJournal(files, catalog);
  catalog.currentEntry = catalog.entryCount + 1;
  while (catalog.entryCount < kMaxEntryNumber) {
    Entry e = files.readEntry(catalog.currentEntry);
    double status = e.status;
    if (!(status >= 0 && status <= 100)) break;
    double rounded = std::round(status);
    if (rounded < 2 || rounded > 12) break;
    finishChainLink(files, catalog, catalog.currentEntry, e);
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
