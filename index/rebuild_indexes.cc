#include "index/rebuild_indexes.h"

#include <string>

#include "catalog/files/entry_record.h"
#include "catalog/files/number_format.h"
#include "index/catalog_indexes.h"
#include "index/dbase/db_kit.h"
#include "index/index_keys.h"
#include "index/index_messages.h"
#include "index/index_names.h"

namespace vlm {
namespace {

constexpr int kPromptRow = 9;
constexpr int kPromptColumn = 20;
constexpr int kYesColumn = 33;  // the "Y" of "(Y/N)"
constexpr int32_t kLookEvery = 256;

// Waits for the answer to "OK to start (Y/N)? ": a "Y" key or a left click on the Y.
bool askToStart(Toolbox& tb) {
  auto& console = tb.console();
  console.mouse.presses(0);
  console.mouse.presses(1);
  for (;;) {
    if (console.keyWaiting()) {
      std::string key = console.readKey();
      return key == "y" || key == "Y";
    }
    if (tb.mousePresent()) {
      platform::PressCount left = console.mouse.presses(0);
      if (left.count > 0) return left.y / 8 + 1 == kPromptRow && left.x / 8 + 1 == kYesColumn;
      if (console.mouse.presses(1).count > 0) return false;
    }
    console.waitInput(-1);
  }
}

// True when ESC is among the keys typed since the last look; other keys are dropped.
bool escapePressed(Toolbox& tb) {
  auto& console = tb.console();
  while (console.keyWaiting()) {
    if (console.readKey() == "\x1b") return true;
  }
  return false;
}

// Restores the entry buffer when the rebuild is left by any road.
class KeepEntryBuffer {
 public:
  explicit KeepEntryBuffer(OpenCatalog& files) : files_(files), kept_(files.entryBuffer()) {}
  ~KeepEntryBuffer() { files_.entryBuffer() = kept_; }
  KeepEntryBuffer(const KeepEntryBuffer&) = delete;
  KeepEntryBuffer& operator=(const KeepEntryBuffer&) = delete;

 private:
  OpenCatalog& files_;
  RecordBuffer kept_;
};

}  // namespace

RebuildResult rebuildIndexes(Toolbox& tb, IndexState& indexes, const CatalogDescription& catalog,
                             OpenCatalog& files, std::string_view catalogName,
                             std::string_view dataFileName, const IndexProblemReport& report) {
  tb.openPopup(kMessageRect);
  tb.printAtPos(7, 29, "[ MAKE NEW INDEXES ]", kIndexTextAttribute);
  tb.printAtPos(kPromptRow, kPromptColumn, "OK to start (Y/N)? ", kIndexTextAttribute);
  if (!askToStart(tb)) {
    tb.closePopup();
    closeCatalogIndexes(indexes);
    openCatalogIndexes(tb, indexes, catalog, catalogName, dataFileName, false);
    return RebuildResult::kDeclined;
  }
  KeepEntryBuffer keep(files);
  uint32_t shownAt = tb.console().ticks();
  dbase::DbKit& kit = indexes.kit;
  for (int line = 1; line <= kIndexLines; ++line) {
    if (!isIndexedLine(catalog, line)) continue;
    const std::string& title = catalog.lineTitle[static_cast<size_t>(line)];
    tb.printAtPos(10, 20, "Indexing " + title + std::string(10, ' '), kIndexTextAttribute);
    int16_t& handle = indexes.handle[static_cast<size_t>(line)];
    int16_t status = 0;
    if (handle != 0) kit.indexClose(handle, status);
    handle = 0;
    int keyLength = indexKeyLength(catalog.lineLength[static_cast<size_t>(line)]);
    kit.indexOpen(handle, status, indexFileName(catalogName, line), 3, 0, title, keyLength, 0,
                  dbase::kIndexCreate);
    if (status != 0) {
      handle = 0;
      tb.closePopup();
      reportIndexOpenFailure(tb, status);
      return RebuildResult::kOpenFailed;
    }
    for (int32_t r = 1; r <= catalog.entryCount; ++r) {
      files.readEntry(r);
      std::string key =
          buildIndexKey(catalog, line, entryLine(files.entryBuffer(), files.layout(), line));
      kit.indexAddKey(handle, status, key, r);
      if (status != 0) {
        // The report goes into a window of its own, as on the index failure screen.
        tb.openPopup(kSmallRect);
        tb.locate(10, 17);
        if (report) report(status);
        tb.printAtPos(12, 17, "Push any key... ", kIndexTextAttribute);
        tb.console().waitKey();
        tb.closePopup();
        tb.closePopup();
        return RebuildResult::kAddFailed;
      }
      tb.printAtPos(12, 20, "Entry number: " + formatNumber(r, "########,") + " ",
                    kIndexTextAttribute);
      // The keyboard is looked at on the first entry and then every so often: a look costs
      // the device a poll, and the screen is shown when the clock has moved.
      if (r % kLookEvery != 1) continue;
      if (uint32_t now = tb.console().ticks(); now != shownAt) {
        tb.console().present();
        shownAt = now;
      }
      if (escapePressed(tb)) {
        tb.printAtPos(9, 20, " WARNING - Indexing has been stopped.  The  ",
                      kIndexWarningAttribute);
        tb.printAtPos(10, 20, " indexes are not complete.  ", kIndexWarningAttribute);
        tb.printAtPos(13, 20, " Push any key... ", kIndexTextAttribute);
        waitKeyOrLeftClick(tb);
        tb.closePopup();
        return RebuildResult::kStopped;
      }
    }
  }
  tb.closePopup();
  closeCatalogIndexes(indexes);
  IndexOpenResult reopened =
      openCatalogIndexes(tb, indexes, catalog, catalogName, dataFileName, false);
  return reopened == IndexOpenResult::kOpened ? RebuildResult::kDone : RebuildResult::kOpenFailed;
}

}  // namespace vlm
