/*
 * Keeps one kit handle per catalog line in IndexState, where 0 means closed. Opening first
 * releases whatever the previous catalog held, then goes through the lines in rising order. After
 * a failure the handles opened so far stay in IndexState, until closeCatalogIndexes or the next
 * open releases them.
 */
#include "index/catalog_indexes.h"

#include <string>

#include "index/dbase/db_status.h"
#include "index/index_keys.h"
#include "index/index_messages.h"
#include "index/index_names.h"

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
      // Zeroed whatever status the close gave, so a second call finds nothing to do.
      h = 0;
    }
  }
}

IndexOpenResult openCatalogIndexes(Toolbox& tb, IndexState& indexes,
                                   const CatalogDescription& catalog, std::string_view catalogName,
                                   std::string_view dataFileName, bool checkName) {
  closeCatalogIndexes(indexes);
  if (checkName && catalogNameHasDigit(dataFileName)) {
    showNameRefused(tb, dataFileName);
    return IndexOpenResult::kNameRefused;
  }
  dbase::DbKit& kit = indexes.kit;
  for (int line = 1; line <= kIndexLines; ++line) {
    if (!isIndexedLine(catalog, line)) continue;
    std::string name = indexFileName(catalogName, line);
    int keyLength = indexKeyLength(catalog.lineLength[static_cast<size_t>(line)]);
    const std::string& title = catalog.lineTitle[static_cast<size_t>(line)];
    int16_t handle = 0;
    int16_t status = 0;
    if (!tb.files().exists(name)) {
      // A missing index starts empty; the entries reach it with the next rebuild.
      kit.indexOpen(handle, status, name, 3, 0, title, keyLength, 0, dbase::kIndexCreate);
      // The new file is closed and opened again below, so new and existing indexes take the same
      // path, including the kit's key length check. A failed create or close skips that open.
      if (status == 0) kit.indexClose(handle, status);
    }
    if (status == 0) {
      kit.indexOpen(handle, status, name, 3, 0, title, keyLength, 0, dbase::kIndexOpenExisting);
    }
    if (status != 0) {
      reportIndexOpenFailure(tb, status);
      return status == dbase::kDbFileNotFound ? IndexOpenResult::kNoIndex
                                              : IndexOpenResult::kFailed;
    }
    // Stored only after a successful open, so a nonzero entry is one that needs closing.
    indexes.handle[static_cast<size_t>(line)] = handle;
  }
  return IndexOpenResult::kOpened;
}

}  // namespace vlm
