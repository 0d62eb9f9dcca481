#include "index/rebuild_indexes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/files/entry_record.h"
#include "frame/text/number_format.h"
#include "index/catalog_indexes.h"
#include "index/dbase/db_kit.h"
#include "index/index_keys.h"
#include "index/index_messages.h"
#include "index/index_names.h"
#include "index/record_sorter.h"
#include "platform/binary_file.h"
#include "platform/fault.h"
#include "platform/poll_clock.h"
#include "platform/scratch_file.h"

namespace vlm {
namespace {

constexpr int kPromptRow = 9;
constexpr int kPromptColumn = 20;
constexpr int kYesColumn = 33;  // the "Y" of "(Y/N)"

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

// Reads the texts of one line from the entries file in large blocks. A record cut short by
// the end of the file reads as zero bytes, as single reads of it do.
class LineReader {
 public:
  LineReader(OpenCatalog& files, int line) {
    const CatalogDescription& layout = files.layout();
    recordLength_ = static_cast<size_t>(layout.recordLength);
    offset_ = static_cast<size_t>(entryFieldOffset(layout, line));
    width_ = static_cast<size_t>(layout.lineLength[static_cast<size_t>(line)]);
    platform::Status err =
        file_.open(files.entriesFile().path(), platform::BinaryFile::Mode::kReadOnly);
    if (!err.ok()) platform::raiseFault(err, "entries file");
  }
  // The text of entry r (record r + 1); entries are asked for in rising order.
  std::string_view text(int32_t r) {
    if (r < first_ || r >= first_ + count_) fill(r);
    const char* record = block_.data() + static_cast<size_t>(r - first_) * recordLength_;
    if (offset_ + width_ > recordLength_) return std::string_view(blank_);
    return std::string_view(record + offset_, width_);
  }

 private:
  void fill(int32_t r) {
    count_ = static_cast<int32_t>(std::max<size_t>(1, kBlockBytes / recordLength_));
    block_.assign(static_cast<size_t>(count_) * recordLength_, '\0');
    size_t got = 0;
    platform::Status err =
        file_.readAt(static_cast<int64_t>(r) * static_cast<int64_t>(recordLength_), block_.data(),
                     block_.size(), &got);
    if (!err.ok()) platform::raiseFault(err, "entries file");
    first_ = r;
  }
  static constexpr size_t kBlockBytes = 1 << 20;
  platform::BinaryFile file_;
  size_t recordLength_ = 1;
  size_t offset_ = 0;
  size_t width_ = 0;
  std::string blank_;
  std::string block_;
  int32_t first_ = 0;
  int32_t count_ = 0;
};

// The keys of one line, gathered with their entry numbers and handed to the index in key
// order, equal keys in entry order: the index ends up as adding them one by one in that
// order leaves it, with every page full, whatever the size of the catalog.
class KeyRun {
 public:
  KeyRun(size_t keyLength, size_t keysInMemory, const std::string& scratchFolder)
      : keyLength_(keyLength),
        record_(keyLength + 4, 0),
        sorter_(keyLength + 4, keysInMemory * (keyLength + 4 + 32), scratchFolder) {}
  // Room for the key of the next entry; add() then takes it.
  char* keyRoom() { return reinterpret_cast<char*>(record_.data()); }
  void add(int32_t r) {
    auto n = static_cast<uint32_t>(r);
    uint8_t* p = record_.data() + keyLength_;
    p[0] = static_cast<uint8_t>(n >> 24);
    p[1] = static_cast<uint8_t>(n >> 16);
    p[2] = static_cast<uint8_t>(n >> 8);
    p[3] = static_cast<uint8_t>(n);
    sorter_.add(record_.data());
  }
  // Called now and then while the keys are put in order (the records handed to the index
  // so far, 0 while they are being ordered) and after every few thousand keys added; false
  // stops the flush with the keys added so far in the index.
  using Step = std::function<bool(int64_t added)>;
  // Adds every key to the index. Returns the kit status; *stopped tells whether step
  // stopped it.
  int16_t flush(dbase::DbKit& kit, int16_t handle, const Step& step, bool* stopped) {
    *stopped = false;
    const size_t kl = keyLength_;
    std::string chunkKeys;
    std::vector<uint32_t> chunkRecords;
    chunkKeys.reserve(kChunk * kl);
    chunkRecords.reserve(kChunk);
    int16_t status = 0;
    if (step) sorter_.setPace([&step](uint64_t) { return step(0); });
    sorter_.startPass(0);
    sorter_.setPace(nullptr);
    if (sorter_.stopped()) {
      *stopped = true;
      sorter_.release();
      return 0;
    }
    int64_t added = 0;
    auto add = [&]() {
      if (!chunkRecords.empty() && status == 0)
        kit.indexAddKeys(handle, status, chunkKeys, chunkRecords);
      added += static_cast<int64_t>(chunkRecords.size());
      if (status == 0 && !chunkRecords.empty() && step && !step(added)) *stopped = true;
      chunkKeys.clear();
      chunkRecords.clear();
    };
    while (const uint8_t* rec = sorter_.next()) {
      chunkKeys.append(reinterpret_cast<const char*>(rec), kl);
      const uint8_t* p = rec + kl;
      chunkRecords.push_back(static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                             static_cast<uint32_t>(p[2]) << 8 | p[3]);
      if (chunkRecords.size() >= kChunk) add();
      if (status != 0 || *stopped) break;
    }
    if (!*stopped) add();
    sorter_.release();
    return status;
  }

 private:
  static constexpr size_t kChunk = 4096;  // keys handed to the kit in one call
  size_t keyLength_;
  std::vector<uint8_t> record_;
  RecordSorter sorter_;
};

}  // namespace

RebuildResult rebuildIndexes(Toolbox& tb, IndexState& indexes, const CatalogDescription& catalog,
                             OpenCatalog& files, std::string_view catalogName,
                             std::string_view dataFileName, const IndexProblemReport& report,
                             const RebuildOptions& options) {
  tb.openPopup(kMessageRect);
  tb.printAtPos(7, 29, "[ MAKE NEW INDEXES ]", kIndexTextAttribute);
  tb.printAtPos(kPromptRow, kPromptColumn, "OK to start (Y/N)? ", kIndexTextAttribute);
  if (!askToStart(tb)) {
    tb.closePopup();
    closeCatalogIndexes(indexes);
    openCatalogIndexes(tb, indexes, catalog, catalogName, dataFileName, false);
    return RebuildResult::kDeclined;
  }
  uint32_t shownAt = tb.console().ticks();
  platform::PollClock poll;
  const std::string scratchFolder = platform::hostFolderOf(files.entriesFile().path());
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
    auto addFailed = [&](int16_t failed) {
      // The report goes into a window of its own, as on the index failure screen.
      tb.openPopup(kSmallRect);
      tb.locate(10, 17);
      if (report) report(failed);
      tb.printAtPos(12, 17, "Push any key... ", kIndexTextAttribute);
      tb.console().waitKey();
      tb.closePopup();
      tb.closePopup();
      return RebuildResult::kAddFailed;
    };
    auto showNumber = [&](int64_t n) {
      tb.printAtPos(12, 20,
                    "Entry number: " + formatNumber(static_cast<double>(n), "########,") + " ",
                    kIndexTextAttribute);
      if (uint32_t now = tb.console().ticks(); now != shownAt) {
        tb.console().present();
        shownAt = now;
      }
    };
    auto stoppedScreen = [&]() {
      tb.printAtPos(9, 20, " WARNING - Indexing has been stopped.  The  ", kIndexWarningAttribute);
      tb.printAtPos(10, 20, " indexes are not complete.  ", kIndexWarningAttribute);
      tb.printAtPos(13, 20, " Push any key... ", kIndexTextAttribute);
      waitKeyOrLeftClick(tb);
      tb.closePopup();
      return RebuildResult::kStopped;
    };
    // While the keys are put in order and go into the index, the count of keys in it shows
    // where the entry numbers were; listenToEsc: ESC stops with the keys added so far.
    auto flushStep = [&](bool listenToEsc) {
      return [&, listenToEsc](int64_t added) {
        if (!poll.due()) return true;
        if (added > 0) showNumber(added);
        if (!listenToEsc) {
          tb.console().present();
          return true;
        }
        return !escapePressed(tb);
      };
    };
    LineReader reader(files, line);
    KeyRun run(static_cast<size_t>(keyLength), std::max<size_t>(1, options.runLength),
               scratchFolder);
    bool stopped = false;
    for (int32_t r = 1; r <= catalog.entryCount; ++r) {
      buildIndexKeyInto(catalog, line, reader.text(r), run.keyRoom());
      run.add(r);
      // The progress and the keyboard are looked at on the first entry, at most every
      // 50 ms and on the last: a look at the keyboard costs the device a poll and a repaint.
      if (r != 1 && r != catalog.entryCount && !poll.due()) continue;
      showNumber(r);
      if (escapePressed(tb)) {
        // The index keeps the entries up to this one.
        status = run.flush(kit, handle, flushStep(false), &stopped);
        if (status != 0) return addFailed(status);
        return stoppedScreen();
      }
    }
    status = run.flush(kit, handle, flushStep(true), &stopped);
    if (status != 0) return addFailed(status);
    if (stopped) return stoppedScreen();
  }
  tb.closePopup();
  closeCatalogIndexes(indexes);
  // The memory the keys took goes back to the system.
  platform::releaseFreeMemory();
  IndexOpenResult reopened =
      openCatalogIndexes(tb, indexes, catalog, catalogName, dataFileName, false);
  return reopened == IndexOpenResult::kOpened ? RebuildResult::kDone : RebuildResult::kOpenFailed;
}

int16_t makeIndexesAnew(dbase::DbKit& kit, const CatalogDescription& catalog, OpenCatalog& files,
                        std::string_view catalogName, const IndexProgress& progress,
                        const RebuildOptions& options) {
  platform::PollClock poll;
  const std::string scratchFolder = platform::hostFolderOf(files.entriesFile().path());
  for (int line = 1; line <= kIndexLines; ++line) {
    if (!isIndexedLine(catalog, line)) continue;
    int keyLength = indexKeyLength(catalog.lineLength[static_cast<size_t>(line)]);
    int16_t handle = 0, status = 0;
    kit.indexOpen(handle, status, indexFileName(catalogName, line), 3, 0,
                  catalog.lineTitle[static_cast<size_t>(line)], keyLength, 0, dbase::kIndexCreate);
    if (status != 0) return status;
    LineReader reader(files, line);
    KeyRun run(static_cast<size_t>(keyLength), std::max<size_t>(1, options.runLength),
               scratchFolder);
    for (int32_t r = 1; r <= catalog.entryCount; ++r) {
      buildIndexKeyInto(catalog, line, reader.text(r), run.keyRoom());
      run.add(r);
      if (progress && (r == 1 || r == catalog.entryCount || poll.due())) progress(line, r);
    }
    bool stopped = false;
    KeyRun::Step step;
    if (progress) {
      step = [&](int64_t added) {
        if (poll.due()) progress(line, added);
        return true;
      };
    }
    status = run.flush(kit, handle, step, &stopped);
    int16_t closed = 0;
    kit.indexClose(handle, closed);
    if (status == 0) status = closed;
    if (status != 0) return status;
  }
  return 0;
}

}  // namespace vlm
