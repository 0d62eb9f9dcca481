/*
 * Opens one index file for each indexed line of a catalog and keeps the handles in IndexState, by
 * line number. Opening starts by closing what was open, then may refuse the catalog's name, and
 * then walks the lines in order. A missing or marked index is filled by fillIndex or left closed
 * with a mark; the others go straight to the kit. One progress window serves all the fills, so
 * each way out after it opens has to close it.
 */
#include "index/catalog_indexes.h"

#include <set>
#include <string>

#include "index/dbase/db_status.h"
#include "index/index_keys.h"
#include "index/index_messages.h"
#include "index/index_names.h"
#include "index/index_stale.h"
#include "index/rebuild_indexes.h"
#include "platform/fault.h"

namespace vlm {
namespace {

void showNameRefused(Toolbox& tb, std::string_view dataFileName) {
  tb.openPopup(kMessageRect);
  tb.printAtPos(10, 10, "You are using catalog name: " + std::string(dataFileName),
                kIndexTextAttribute);
  tb.printAtPos(11, 10, "Numbers may not be used in catalog names.", kIndexTextAttribute);
  tb.printAtPos(12, 10, " Push any key... ", kIndexTextAttribute);
  waitKeyOrLeftClick(tb);
  tb.closePopup();
}

}  // namespace

void closeCatalogIndexes(IndexState& indexes) {
  for (int line = 1; line <= kIndexLines; ++line) {
    int16_t& h = indexes.handle[static_cast<size_t>(line)];
    if (h != 0) {
      int16_t status = 0;
      indexes.kit.indexClose(h, status);
      // Zero means closed, so a second call finds nothing to do.
      h = 0;
    }
  }
}

IndexOpenResult openCatalogIndexes(Toolbox& tb, IndexState& indexes,
                                   const CatalogDescription& catalog, std::string_view catalogName,
                                   std::string_view dataFileName, bool checkName,
                                   StaleIndexes stale) {
  closeCatalogIndexes(indexes);
  if (checkName && catalogNameHasDigit(dataFileName)) {
    showNameRefused(tb, dataFileName);
    return IndexOpenResult::kNameRefused;
  }
  dbase::DbKit& kit = indexes.kit;
  // Read once, before any fill: the loop at the end goes through this copy while it clears marks
  // on disk.
  const std::set<int> marked = staleIndexLines(tb.files(), catalogName);
  bool windowOpen = false;
  bool stopped = false;
  for (int line = 1; line <= kIndexLines; ++line) {
    if (!isIndexedLine(catalog, line)) continue;
    std::string name = indexFileName(catalogName, line);
    int keyLength = indexKeyLength(catalog.lineLength[static_cast<size_t>(line)]);
    const std::string& title = catalog.lineTitle[static_cast<size_t>(line)];
    int16_t handle = 0;
    int16_t status = 0;
    if (marked.count(line) > 0 || !tb.files().exists(name)) {
      // After a stop, the later lines that need filling are only marked. Lines with a usable index
      // are still opened.
      if (stale == StaleIndexes::kLeaveClosed || stopped) {
        platform::raiseIfFailed(markIndexesStale(tb.files(), catalogName, {line}), "index mark");
        continue;
      }
      // Filled from the entries before it is used; without entries it is made empty.
      IndexFillProgress progress;
      if (catalog.entryCount > 0) {
        if (!windowOpen) {
          tb.openPopup(kMessageRect);
          tb.printAtPos(7, 29, "[ MAKE NEW INDEXES ]", kIndexTextAttribute);
          windowOpen = true;
        }
        tb.printAtPos(10, 20, "Indexing " + title + std::string(10, ' '), kIndexTextAttribute);
        progress = indexFillProgress(tb);
      }
      IndexFill fill =
          fillIndex(kit, catalog, tb.files().hostPath(dataFileName), catalogName, line, progress);
      // A failed open comes first, as nothing can be added without it.
      status = fill.openStatus != 0 ? fill.openStatus : fill.addStatus;
      if (status == 0 && fill.stopped) {
        showIndexingStopped(tb);
        stopped = true;
        continue;
      }
    }
    if (status == 0) {
      // A freshly filled index is opened here too, in the same way as one found on disk. The key
      // length lets the kit turn away an index made for another length.
      kit.indexOpen(handle, status, name, 3, 0, title, keyLength, 0, dbase::kIndexOpenExisting);
    }
    if (status != 0) {
      // Handles opened for earlier lines stay open after this return.
      if (windowOpen) tb.closePopup();
      reportIndexOpenFailure(tb, status);
      return status == dbase::kDbFileNotFound ? IndexOpenResult::kNoIndex
                                              : IndexOpenResult::kFailed;
    }
    indexes.handle[static_cast<size_t>(line)] = handle;
  }
  if (windowOpen) tb.closePopup();
  // A mark for a line that has no index (a mark of every line, made where the lines were
  // not known) has nothing to wait for.
  for (int line : marked) {
    if (!isIndexedLine(catalog, line)) {
      platform::raiseIfFailed(clearIndexStale(tb.files(), catalogName, line), "index mark");
    }
  }
  return IndexOpenResult::kOpened;
}

}  // namespace vlm
