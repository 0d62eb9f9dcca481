#include "index/rebuild_indexes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalog/files/entry_record.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/yes_no_question.h"
#include "index/catalog_indexes.h"
#include "index/dbase/db_kit.h"
#include "index/index_keys.h"
#include "index/index_messages.h"
#include "index/index_names.h"
#include "index/index_stale.h"
#include "index/rebuild_key_sort.h"
#include "platform/binary_file.h"
#include "platform/fault.h"
#include "platform/poll_clock.h"
#include "platform/scratch_file.h"

namespace vlm {
namespace {

constexpr int kPromptRow = 9;
constexpr int kPromptColumn = 20;
constexpr int kYesColumn = 33;  // the "Y" of "(Y/N)"

// Waits for the answer to "OK to start (Y/N)? ": a "Y" key or a left click on the Y. A
// click answers with its release, so the release never reaches the screen after it.
bool askToStart(Toolbox& tb) {
  auto& console = tb.console();
  console.mouse.presses(0);
  console.mouse.presses(1);
  YesNoQuestion question;
  question.row = kPromptRow;
  question.yesColumns = {kYesColumn};
  return askYesNo(tb, question) == YesNo::kYes;
}

// Reads the texts of one line from the entries file in large blocks. A record cut short by
// the end of the file reads as zero bytes, as single reads of it do.
class LineReader {
 public:
  LineReader(const std::string& entriesPath, const CatalogDescription& layout, int line) {
    recordLength_ = static_cast<size_t>(std::max(layout.recordLength, 1));
    offset_ = static_cast<size_t>(entryFieldOffset(layout, line));
    width_ = static_cast<size_t>(layout.lineLength[static_cast<size_t>(line)]);
    platform::Status err = file_.open(entriesPath, platform::BinaryFile::Mode::kReadOnly);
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
    block_.resize(static_cast<size_t>(count_) * recordLength_);
    size_t got = 0;
    platform::Status err =
        file_.readAt(static_cast<int64_t>(r) * static_cast<int64_t>(recordLength_), block_.data(),
                     block_.size(), &got);
    if (!err.ok()) platform::raiseFault(err, "entries file");
    // Past the end of the file, zero bytes.
    std::memset(block_.data() + got, 0, block_.size() - got);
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
  KeyRun(size_t keyLength, size_t keysInMemory, const std::string& scratchFolder,
         RebuildKeySorter::Rooms* rooms)
      : keyLength_(keyLength),
        sorter_(keyLength + 4, keyLength, keysInMemory, scratchFolder, rooms) {}
  // Called now and then while a memoryful of keys is put in order on the way to the
  // scratch file; it cannot stop that.
  void setPace(std::function<void()> pace) {
    if (!pace) {
      sorter_.setPace(nullptr);
      return;
    }
    sorter_.setPace([pace = std::move(pace)] {
      pace();
      return true;
    });
  }
  // Room for the key of entry r, which goes after it.
  char* keyRoom(int32_t r) {
    uint8_t* p = sorter_.room();
    auto n = static_cast<uint32_t>(r);
    uint8_t* q = p + keyLength_;
    q[0] = static_cast<uint8_t>(n >> 24);
    q[1] = static_cast<uint8_t>(n >> 16);
    q[2] = static_cast<uint8_t>(n >> 8);
    q[3] = static_cast<uint8_t>(n);
    return reinterpret_cast<char*>(p);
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
    const size_t rs = kl + 4;
    if (step) sorter_.setPace([&step] { return step(0); });
    sorter_.finish();
    sorter_.setPace(nullptr);
    if (sorter_.stopped()) {
      *stopped = true;
      sorter_.release();
      return 0;
    }
    std::string chunkKeys;
    std::vector<uint32_t> chunkRecords;
    chunkKeys.resize(kChunk * kl);
    chunkRecords.reserve(kChunk);
    int16_t status = 0;
    int64_t added = 0;
    const uint8_t* recs = nullptr;
    while (size_t n = sorter_.next(&recs, kChunk)) {
      chunkRecords.clear();
      for (size_t i = 0; i < n; ++i) {
        const uint8_t* rec = recs + i * rs;
        std::memcpy(chunkKeys.data() + i * kl, rec, kl);
        const uint8_t* p = rec + kl;
        chunkRecords.push_back(static_cast<uint32_t>(p[0]) << 24 |
                               static_cast<uint32_t>(p[1]) << 16 |
                               static_cast<uint32_t>(p[2]) << 8 | p[3]);
      }
      kit.indexAddKeys(handle, status, std::string_view(chunkKeys.data(), n * kl), chunkRecords);
      if (status != 0) break;
      added += static_cast<int64_t>(n);
      if (step && !step(added)) {
        *stopped = true;
        break;
      }
    }
    sorter_.release();
    return status;
  }

 private:
  static constexpr size_t kChunk = 4096;  // keys handed to the kit in one call
  size_t keyLength_;
  RebuildKeySorter sorter_;
};

// fillIndex, with the keys sorted in `rooms` (which may be null).
IndexFill fillIndexIn(dbase::DbKit& kit, const CatalogDescription& catalog,
                      const std::string& entriesPath, std::string_view catalogName, int line,
                      const IndexFillProgress& progress, const RebuildOptions& options,
                      RebuildKeySorter::Rooms* rooms) {
  IndexFill fill;
  const platform::DosFiles& files = kit.files();
  int keyLength = indexKeyLength(catalog.lineLength[static_cast<size_t>(line)]);
  int16_t handle = 0, status = 0;
  // Built beside the old index, which stays until this one is complete.
  kit.indexOpen(handle, status, indexFileName(catalogName, line), 3, 0,
                catalog.lineTitle[static_cast<size_t>(line)], keyLength, 0,
                dbase::kIndexCreateDeferred);
  if (status != 0) {
    fill.openStatus = status;
    return fill;
  }
  {
    platform::PollClock poll;
    LineReader reader(entriesPath, catalog, line);
    KeyRun run(static_cast<size_t>(keyLength), std::max<size_t>(1, options.runLength),
               platform::hostFolderOf(entriesPath), rooms);
    // A memoryful of keys put in order on the way to the scratch file shows the entry
    // reached, and ESC then stops after it.
    int32_t r = 0;
    bool stopAsked = false;
    if (progress) {
      run.setPace([&] {
        if (poll.due() && !progress(r)) stopAsked = true;
      });
    }
    for (r = 1; r <= catalog.entryCount; ++r) {
      char* room = run.keyRoom(r);
      buildIndexKeyInto(catalog, line, reader.text(r), room);
      // The progress is shown on the first entry, at most every 50 ms and on the last.
      if (!stopAsked &&
          (!progress || (r != 1 && r != catalog.entryCount && !poll.due()) || progress(r))) {
        continue;
      }
      // The index keeps the entries up to this one, and its mark.
      fill.stopped = true;
      break;
    }
    run.setPace(nullptr);
    // While the keys are put in order and go into the index, the count of keys in it shows
    // where the entry numbers were; a stop then keeps the keys added so far.
    KeyRun::Step step;
    if (progress) {
      step = [&](int64_t added) {
        if (!poll.due()) return true;
        bool go = progress(added);
        return fill.stopped || go;
      };
    }
    bool flushStopped = false;
    fill.addStatus = run.flush(kit, handle, step, &flushStopped);
    fill.stopped = fill.stopped || flushStopped;
  }
  if (fill.stopped || fill.addStatus != 0) {
    platform::raiseIfFailed(markIndexesStale(files, catalogName, {line}), "index mark");
  }
  int16_t closed = 0;
  kit.indexClose(handle, closed);
  if (fill.addStatus == 0) fill.addStatus = closed;
  if (!fill.stopped && fill.addStatus == 0) {
    platform::raiseIfFailed(clearIndexStale(files, catalogName, line), "index mark");
  }
  return fill;
}

}  // namespace

IndexFill fillIndex(dbase::DbKit& kit, const CatalogDescription& catalog,
                    const std::string& entriesPath, std::string_view catalogName, int line,
                    const IndexFillProgress& progress, const RebuildOptions& options) {
  return fillIndexIn(kit, catalog, entriesPath, catalogName, line, progress, options, nullptr);
}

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
    openCatalogIndexes(tb, indexes, catalog, catalogName, dataFileName, false,
                       StaleIndexes::kLeaveClosed);
    return RebuildResult::kDeclined;
  }
  const std::string entriesPath = files.entriesFile().path();
  dbase::DbKit& kit = indexes.kit;
  // Every line's keys are sorted in the same memory.
  RebuildKeySorter::Rooms rooms;
  for (int line = 1; line <= kIndexLines; ++line) {
    if (!isIndexedLine(catalog, line)) continue;
    const std::string& title = catalog.lineTitle[static_cast<size_t>(line)];
    tb.printAtPos(10, 20, "Indexing " + title + std::string(10, ' '), kIndexTextAttribute);
    int16_t& handle = indexes.handle[static_cast<size_t>(line)];
    int16_t status = 0;
    if (handle != 0) kit.indexClose(handle, status);
    handle = 0;
    IndexFill fill = fillIndexIn(kit, catalog, entriesPath, catalogName, line,
                                 indexFillProgress(tb), options, &rooms);
    if (fill.openStatus != 0 || fill.addStatus != 0 || fill.stopped) {
      // Nothing waits with the memory of the keys.
      rooms = RebuildKeySorter::Rooms{};
      platform::releaseFreeMemory();
    }
    if (fill.openStatus != 0) {
      tb.closePopup();
      reportIndexOpenFailure(tb, fill.openStatus);
      return RebuildResult::kOpenFailed;
    }
    if (fill.addStatus != 0) {
      // The report goes into a window of its own, as on the index failure screen.
      tb.openPopup(kSmallRect);
      tb.locate(10, 17);
      if (report) report(fill.addStatus);
      tb.printAtPos(12, 17, "Push any key... ", kIndexTextAttribute);
      waitForKey(tb);
      tb.closePopup();
      tb.closePopup();
      return RebuildResult::kAddFailed;
    }
    if (fill.stopped) {
      showIndexingStopped(tb);
      tb.closePopup();
      // The indexes made are opened; the one stopped stays marked and closed until the next
      // load fills it.
      openCatalogIndexes(tb, indexes, catalog, catalogName, dataFileName, false,
                         StaleIndexes::kLeaveClosed);
      return RebuildResult::kStopped;
    }
  }
  tb.closePopup();
  closeCatalogIndexes(indexes);
  // The memory the keys took goes back to the system.
  rooms = RebuildKeySorter::Rooms{};
  platform::releaseFreeMemory();
  IndexOpenResult reopened = openCatalogIndexes(tb, indexes, catalog, catalogName, dataFileName,
                                                false, StaleIndexes::kLeaveClosed);
  return reopened == IndexOpenResult::kOpened ? RebuildResult::kDone : RebuildResult::kOpenFailed;
}

IndexFillProgress indexFillProgress(Toolbox& tb) {
  auto shownAt = std::make_shared<uint32_t>(tb.console().ticks());
  return [&tb, shownAt](int64_t done) {
    if (done > 0) {
      tb.printAtPos(12, 20,
                    "Entry number: " + formatNumber(static_cast<double>(done), "########,") + " ",
                    kIndexTextAttribute);
    }
    if (uint32_t now = tb.console().ticks(); now != *shownAt) {
      tb.console().present();
      *shownAt = now;
    }
    return !escapeTyped(tb);
  };
}

void showIndexingStopped(Toolbox& tb) {
  tb.printAtPos(9, 20, " WARNING - Indexing has been stopped.  The  ", kIndexWarningAttribute);
  tb.printAtPos(10, 20, " indexes are not complete.  ", kIndexWarningAttribute);
  tb.printAtPos(13, 20, " Push any key... ", kIndexTextAttribute);
  waitKeyOrLeftClick(tb);
}

int16_t makeIndexesAnew(dbase::DbKit& kit, const CatalogDescription& catalog, OpenCatalog& files,
                        std::string_view catalogName, const IndexProgress& progress,
                        const RebuildOptions& options) {
  std::set<int> lines;
  for (int line = 1; line <= kIndexLines; ++line) {
    if (isIndexedLine(catalog, line)) lines.insert(line);
  }
  if (lines.empty()) return 0;
  // Marked before the first is made: until each is complete, none is used.
  platform::raiseIfFailed(markIndexesStale(kit.files(), catalogName, lines), "index mark");
  // Every line's keys are sorted in the same memory.
  RebuildKeySorter::Rooms rooms;
  for (int line : lines) {
    IndexFillProgress shown;
    if (progress) {
      shown = [&progress, line](int64_t done) {
        progress(line, done);
        return true;
      };
    }
    IndexFill fill = fillIndexIn(kit, catalog, files.entriesFile().path(), catalogName, line, shown,
                                 options, &rooms);
    if (fill.openStatus != 0) return fill.openStatus;
    if (fill.addStatus != 0) return fill.addStatus;
  }
  return 0;
}

}  // namespace vlm
