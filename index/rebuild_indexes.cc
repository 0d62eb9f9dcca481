#include "index/rebuild_indexes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/files/entry_record.h"
#include "catalog/files/number_format.h"
#include "index/catalog_indexes.h"
#include "index/dbase/db_kit.h"
#include "index/index_keys.h"
#include "index/index_messages.h"
#include "index/index_names.h"
#include "platform/binary_file.h"
#include "platform/fault.h"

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

// Reads the texts of one line from the entries file in large blocks. A record cut short by
// the end of the file reads as zero bytes, as single reads of it do.
class LineReader {
 public:
  LineReader(OpenCatalog& files, int line) {
    const CatalogDescription& layout = files.layout();
    recordLength_ = static_cast<size_t>(layout.recordLength);
    offset_ = static_cast<size_t>(entryFieldOffset(layout, line));
    width_ = static_cast<size_t>(layout.lineLength[static_cast<size_t>(line)]);
    int err = file_.open(files.entriesFile().path(), platform::BinaryFile::Mode::kReadOnly);
    if (err != 0) platform::raiseFault(platform::dosErrorFromErrno(err), "entries file");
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
    int err = file_.readAt(static_cast<int64_t>(r) * static_cast<int64_t>(recordLength_),
                           block_.data(), block_.size(), &got);
    if (err != 0) platform::raiseFault(platform::dosErrorFromErrno(err), "entries file");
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

// Keys waiting to be added: they go into the index sorted, equal keys in entry order, which
// leaves the index as adding them one by one in entry order would, and adds them faster.
class KeyRun {
 public:
  KeyRun(size_t keyLength, size_t expected) : keyLength_(keyLength) {
    keys_.reserve(expected * keyLength);
    records_.reserve(expected);
  }
  void add(const std::string& key, int32_t r) {
    keys_.append(key);
    records_.push_back(static_cast<uint32_t>(r));
  }
  size_t size() const { return records_.size(); }
  // Adds the run to the index and empties it. Returns the kit status.
  int16_t flush(dbase::DbKit& kit, int16_t handle) {
    if (records_.empty()) return 0;
    const size_t kl = keyLength_;
    const char* base = keys_.data();
    // Sorted on the first 8 bytes read as one number, then on the rest, then on the entry
    // order, which keeps equal keys in the order of the entries.
    struct Item {
      uint64_t prefix;
      uint32_t index;
    };
    std::vector<Item> items(records_.size());
    for (size_t i = 0; i < items.size(); ++i) {
      uint64_t prefix = 0;
      for (size_t b = 0; b < 8; ++b) {
        prefix = prefix << 8 | (b < kl ? static_cast<unsigned char>(base[i * kl + b]) : 0u);
      }
      items[i] = Item{prefix, static_cast<uint32_t>(i)};
    }
    std::sort(items.begin(), items.end(), [base, kl](const Item& a, const Item& b) {
      if (a.prefix != b.prefix) return a.prefix < b.prefix;
      if (kl > 8) {
        int c = std::memcmp(base + a.index * kl + 8, base + b.index * kl + 8, kl - 8);
        if (c != 0) return c < 0;
      }
      return a.index < b.index;
    });
    std::string chunkKeys;
    std::vector<uint32_t> chunkRecords;
    int16_t status = 0;
    for (size_t at = 0; at < items.size() && status == 0; at += kChunk) {
      size_t end = std::min(items.size(), at + kChunk);
      chunkKeys.resize((end - at) * kl);
      chunkRecords.resize(end - at);
      for (size_t i = at; i < end; ++i) {
        std::memcpy(chunkKeys.data() + (i - at) * kl, base + items[i].index * kl, kl);
        chunkRecords[i - at] = records_[items[i].index];
      }
      kit.indexAddKeys(handle, status, chunkKeys, chunkRecords);
    }
    keys_.clear();
    records_.clear();
    return status;
  }

 private:
  static constexpr size_t kChunk = 4096;  // keys handed to the kit in one call
  size_t keyLength_;
  std::string keys_;
  std::vector<uint32_t> records_;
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
    LineReader reader(files, line);
    size_t runLength = std::max<size_t>(1, options.runLength);
    KeyRun run(static_cast<size_t>(keyLength),
               std::min(runLength, static_cast<size_t>(std::max(catalog.entryCount, 0))));
    for (int32_t r = 1; r <= catalog.entryCount; ++r) {
      run.add(buildIndexKey(catalog, line, reader.text(r)), r);
      if (run.size() >= runLength) {
        status = run.flush(kit, handle);
        if (status != 0) return addFailed(status);
      }
      // The progress and the keyboard are looked at on the first entry, every so often and
      // on the last: a look at the keyboard costs the device a poll.
      if (r % kLookEvery != 1 && r != catalog.entryCount) continue;
      tb.printAtPos(12, 20, "Entry number: " + formatNumber(r, "########,") + " ",
                    kIndexTextAttribute);
      if (uint32_t now = tb.console().ticks(); now != shownAt) {
        tb.console().present();
        shownAt = now;
      }
      if (escapePressed(tb)) {
        // The index keeps the entries up to this one.
        status = run.flush(kit, handle);
        if (status != 0) return addFailed(status);
        tb.printAtPos(9, 20, " WARNING - Indexing has been stopped.  The  ",
                      kIndexWarningAttribute);
        tb.printAtPos(10, 20, " indexes are not complete.  ", kIndexWarningAttribute);
        tb.printAtPos(13, 20, " Push any key... ", kIndexTextAttribute);
        waitKeyOrLeftClick(tb);
        tb.closePopup();
        return RebuildResult::kStopped;
      }
    }
    status = run.flush(kit, handle);
    if (status != 0) return addFailed(status);
  }
  tb.closePopup();
  closeCatalogIndexes(indexes);
  IndexOpenResult reopened =
      openCatalogIndexes(tb, indexes, catalog, catalogName, dataFileName, false);
  return reopened == IndexOpenResult::kOpened ? RebuildResult::kDone : RebuildResult::kOpenFailed;
}

int16_t makeIndexesAnew(dbase::DbKit& kit, const CatalogDescription& catalog, OpenCatalog& files,
                        std::string_view catalogName, const RebuildOptions& options) {
  for (int line = 1; line <= kIndexLines; ++line) {
    if (!isIndexedLine(catalog, line)) continue;
    int keyLength = indexKeyLength(catalog.lineLength[static_cast<size_t>(line)]);
    int16_t handle = 0, status = 0;
    kit.indexOpen(handle, status, indexFileName(catalogName, line), 3, 0,
                  catalog.lineTitle[static_cast<size_t>(line)], keyLength, 0, dbase::kIndexCreate);
    if (status != 0) return status;
    LineReader reader(files, line);
    size_t runLength = std::max<size_t>(1, options.runLength);
    KeyRun run(static_cast<size_t>(keyLength),
               std::min(runLength, static_cast<size_t>(std::max(catalog.entryCount, 0))));
    for (int32_t r = 1; r <= catalog.entryCount && status == 0; ++r) {
      run.add(buildIndexKey(catalog, line, reader.text(r)), r);
      if (run.size() >= runLength) status = run.flush(kit, handle);
    }
    if (status == 0) status = run.flush(kit, handle);
    int16_t closed = 0;
    kit.indexClose(handle, closed);
    if (status == 0) status = closed;
    if (status != 0) return status;
  }
  return 0;
}

}  // namespace vlm
