// The sort passes. The entries file is read once, from end to end, and the key of every
// level is gathered for every entry; each level's order is then the entries sorted by the
// keys of that level and of every less significant one, ties in entry order, which is the
// order that sorting level by level, each pass keeping the previous one's order among its
// equal keys, arrives at. Each level's index is filled from its order, keys in key order,
// and the chain of the last level is written into a copy of the entries file that replaces
// it only when complete; format record 26 switches the new chain on last of all.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/files/entry_record.h"
#include "catalog/files/format_record.h"
#include "frame/text/mbf_single.h"
#include "frame/text/number_format.h"
#include "index/catalog_indexes.h"
#include "index/dbase/db_kit.h"
#include "index/index_keys.h"
#include "index/index_names.h"
#include "index/record_sorter.h"
#include "index/sort/chain_links.h"
#include "index/sort/sort_module.h"
#include "index/sort/sort_screen.h"
#include "platform/binary_file.h"
#include "platform/fault.h"
#include "platform/keys.h"
#include "platform/record_file.h"
#include "platform/scratch_file.h"

namespace vlm {

namespace {

constexpr const char* kBlankListFile = "SORT.TMP";
// Keys handed to the index in one call.
constexpr size_t kKeyChunk = 4096;
// Entries between two looks at the keyboard while keys are gathered and added.
constexpr int32_t kLookEvery = 64;
// Bytes of the sorter's scratch files given back at a time.
constexpr uint64_t kReleaseBytes = uint64_t{32} << 20;

// Units of progress: one per key added and one per link written.
class Progress {
 public:
  Progress(int levels, int32_t entries)
      : expected_(levels * static_cast<double>(entries) * 2.04), limit_(expected_ * 1.1) {}
  // False when the count has run past what the sort can need.
  bool count(int units = 1) {
    units_ += units;
    return expected_ <= 0 || units_ <= limit_;
  }
  int percent() {
    if (expected_ <= 0) return 100;
    // The percentage is worked out again only once the count may have reached the next.
    if (units_ >= nextAt_) {
      double p = units_ / expected_ * 100.0;
      percent_ = p > 100 ? 100 : static_cast<int>(p);
      nextAt_ = percent_ >= 100 ? limit_ * 2 + 1 : (percent_ + 1) * expected_ / 100.0 * 0.999;
    }
    return percent_;
  }

 private:
  double expected_;
  double limit_;
  double units_ = 0;
  double nextAt_ = 0;
  int percent_ = 0;
};

void setLevelRecord(OpenCatalog& files, int i, const std::string& title, int code) {
  files.readFormatRecord(kFirstSortLevelRecord + i);
  auto& b = files.formatBuffer();
  if (!title.empty()) setFormatTitle(b, title);
  setFormatCode(b, code);
  files.writeFormatRecord(kFirstSortLevelRecord + i);
}

// The blank list of a level: SORT.TMP, one entry number a line, ended by "0".
class BlankList {
 public:
  explicit BlankList(std::string path) : path_(std::move(path)) {}
  void add(int32_t entry) {
    text_ += plainNumber(entry);
    text_ += "\r\n";
    if (text_.size() >= (1u << 16)) write();
  }
  void finish() {
    text_ += "0\r\n";
    write();
    file_.close();
  }

 private:
  void write() {
    if (!file_.isOpen()) {
      if (platform::Status err = file_.open(path_, platform::BinaryFile::Mode::kCreateTrunc);
          !err.ok()) {
        platform::raiseFault(err, "blank list");
      }
    }
    if (platform::Status err = file_.writeAt(at_, text_.data(), text_.size()); !err.ok()) {
      platform::raiseFault(err, "blank list");
    }
    at_ += static_cast<int64_t>(text_.size());
    text_.clear();
  }
  std::string path_;
  platform::BinaryFile file_;
  std::string text_;
  int64_t at_ = 0;
};

class CatalogSort {
 public:
  CatalogSort(IndexContext ctx, SortScreen& screen, const std::vector<int>& levels,
              bool includeBlanks, const SortMemory& memory);
  CatalogSort(const CatalogSort&) = delete;
  CatalogSort& operator=(const CatalogSort&) = delete;
  // The blank list goes with the sort however it ends, an error on the way included.
  ~CatalogSort() { ctx_.platform.files.remove(kBlankListFile); }
  SortOutcome run();

 private:
  // One level in the sort record: a byte 0 for a blank text (1 otherwise), then the key.
  // Levels lie from the most significant on; the entry number, big-endian, ends the record.
  struct Level {
    int line;
    size_t keyLength;
    size_t offset;
  };
  static std::vector<Level> layoutLevels(const CatalogDescription& catalog,
                                         const std::vector<int>& lines);

  SortOutcome runLevel(int processed);
  SortOutcome gather(const Level& level);
  SortOutcome feed(const Level& level, bool counted, bool lastLevel);
  SortOutcome writeChain(int levelsDone);
  void commit(int levelsDone, const ChainRecord& chain);
  void giveBack(platform::BinaryFile& replaced);
  SortOutcome addChunk();
  bool runaway(int units = 1);
  // The sorter's own work (ordering the keys, writing and reading its runs) looks at the
  // keyboard as the passes do; while a pass is being ordered, the records put in order so
  // far are shown where the entry numbers go.
  bool pace(uint64_t done);
  std::string blankListPath() const { return ctx_.platform.files.hostPath(kBlankListFile); }
  std::string entriesPath() { return ctx_.catalogFiles.entriesFile().path(); }

  IndexContext ctx_;
  SortScreen& screen_;
  bool includeBlanks_;
  SortMemory memory_;
  dbase::DbKit kit_;
  CatalogDescription plain_;  // the catalog without the leading-symbol rule
  std::vector<Level> levels_;
  size_t recordSize_;
  Progress progress_;
  RecordSorter sorter_;
  ChainOrder order_;
  int16_t handle_ = 0;
  std::string chunkKeys_;
  std::vector<uint32_t> chunkRecords_;
  int64_t lastBlanks_ = 0;  // blank entries at the front of the last level's order
  bool ordering_ = false;   // a pass of the sorter is being set up
};

std::vector<CatalogSort::Level> CatalogSort::layoutLevels(const CatalogDescription& catalog,
                                                          const std::vector<int>& lines) {
  std::vector<Level> out;
  size_t offset = 0;
  for (int line : lines) {
    auto kl = static_cast<size_t>(
        std::max(0, indexKeyLength(catalog.lineLength[static_cast<size_t>(line)])));
    out.push_back(Level{line, kl, offset});
    offset += 1 + kl;
  }
  return out;
}

CatalogSort::CatalogSort(IndexContext ctx, SortScreen& screen, const std::vector<int>& levels,
                         bool includeBlanks, const SortMemory& memory)
    : ctx_(ctx),
      screen_(screen),
      includeBlanks_(includeBlanks),
      memory_(memory),
      kit_(ctx.platform.files),
      plain_(ctx.catalog),
      levels_(layoutLevels(ctx.catalog, levels)),
      recordSize_(levels_.empty() ? 4 : levels_.back().offset + 1 + levels_.back().keyLength + 4),
      progress_(static_cast<int>(levels.size()), ctx.catalog.entryCount),
      // The first pass orders by the least significant level, the last in the record.
      sorter_(recordSize_, memory.recordBytes,
              platform::hostFolderOf(ctx.catalogFiles.entriesFile().path()),
              levels_.empty() ? 0 : levels_.back().offset),
      order_(memory.chainEntries, platform::hostFolderOf(ctx.catalogFiles.entriesFile().path())) {
  plain_.sortFlag = 0;
  kit_.setIndexCacheCapacity(memory.indexPages);
  sorter_.setPace([this](uint64_t done) { return pace(done); });
  // A third of the memory a run: the entry numbers stand still a third as long while one
  // is written.
  sorter_.setRunParts(3);
}

bool CatalogSort::pace(uint64_t done) {
  if (screen_.checkIndexingKeys() == SortScreen::KeyCheck::kLeave) return false;
  if (ordering_) {
    screen_.showEntryNumber(static_cast<int32_t>(
        std::min<uint64_t>(done, static_cast<uint64_t>(ctx_.catalog.entryCount))));
  }
  return true;
}

bool CatalogSort::runaway(int units) {
  bool ok = progress_.count(units);
  screen_.showProgress(progress_.percent());
  if (ok) return false;
  screen_.showRunaway();
  return true;
}

SortOutcome CatalogSort::run() {
  const int count = static_cast<int>(levels_.size());
  for (int processed = 0; processed < count; ++processed) {
    SortOutcome r = runLevel(processed);
    if (r != SortOutcome::kDone) {
      kit_.closeAll();
      ctx_.platform.files.remove(kBlankListFile);
      sorter_.release();
      return r;
    }
  }
  return writeChain(count);
}

SortOutcome CatalogSort::runLevel(int processed) {
  const Level& level = levels_[levels_.size() - 1 - static_cast<size_t>(processed)];
  const int line = level.line;
  const std::string& title = ctx_.catalog.lineTitle[static_cast<size_t>(line)];
  screen_.showLevelHeader(line, includeBlanks_);
  screen_.showIndexing(line);
  // The level's screen is out before its files are touched.
  ctx_.toolbox.console().present();
  closeCatalogIndexes(ctx_.indexes);
  // A blank list left by an interrupted sort must never be read as this level's.
  ctx_.platform.files.remove(kBlankListFile);

  int16_t status = 0;
  kit_.indexOpen(handle_, status, indexFileName(ctx_.state.catalogName, line), 3, 0, title,
                 static_cast<int>(level.keyLength), 0, dbase::kIndexCreateDeferred);
  if (status != 0) {
    screen_.showError("5210 - Error detected in opening index.", status);
    return SortOutcome::kFailed;
  }
  if (processed == 0) {
    if (SortOutcome r = gather(level); r != SortOutcome::kDone) return r;
  }
  const bool lastLevel = processed + 1 == static_cast<int>(levels_.size());
  if (SortOutcome r = feed(level, processed > 0, lastLevel); r != SortOutcome::kDone) return r;
  kit_.indexClose(handle_, status);
  if (status != 0) {
    screen_.showError("5230 - Error detected in adding to index.", status);
    return SortOutcome::kFailed;
  }
  screen_.showSettingUp();
  ctx_.platform.files.remove(kBlankListFile);
  if (sorter_.count() == 0) {
    // Nothing to chain: the chain record says so, and the sort ends here.
    commit(processed + 1, ChainRecord{1, 0, 0});
    screen_.showNoEntries();
    return SortOutcome::kLeft;
  }
  return SortOutcome::kDone;
}

SortOutcome CatalogSort::gather(const Level& shown) {
  OpenCatalog& files = ctx_.catalogFiles;
  const CatalogDescription& layout = files.layout();
  const int32_t count = ctx_.catalog.entryCount;
  const auto recordLength = static_cast<size_t>(layout.recordLength);
  struct Field {
    size_t offset;
    size_t width;
  };
  std::vector<Field> fields;
  for (const Level& l : levels_) {
    fields.push_back({static_cast<size_t>(entryFieldOffset(layout, l.line)),
                      static_cast<size_t>(layout.lineLength[static_cast<size_t>(l.line)])});
  }
  platform::BinaryFile in;
  if (platform::Status err = in.open(entriesPath(), platform::BinaryFile::Mode::kReadOnly);
      !err.ok()) {
    platform::raiseFault(err, "entries file");
  }
  const size_t perBlock =
      std::max<size_t>(1, memory_.readBytes / std::max<size_t>(recordLength, 1));
  std::vector<uint8_t> block;
  std::vector<uint8_t> record(recordSize_, 0);
  for (int32_t first = 1; first <= count; first += static_cast<int32_t>(perBlock)) {
    const int32_t end =
        std::min<int64_t>(static_cast<int64_t>(count) + 1, static_cast<int64_t>(first) + perBlock);
    // Records cut short by the end of the file read as zero bytes.
    block.assign(static_cast<size_t>(end - first) * recordLength, 0);
    size_t got = 0;
    if (platform::Status err =
            in.readAt(static_cast<int64_t>(first) * static_cast<int64_t>(recordLength),
                      block.data(), block.size(), &got);
        !err.ok()) {
      platform::raiseFault(err, "entries file");
    }
    for (int32_t entry = first; entry < end; ++entry) {
      // The keyboard and the entry number are looked at for one entry in kLookEvery, which
      // is still many times a clock tick, and for the last.
      const bool look = entry % kLookEvery == 1 || entry == count;
      if (look && screen_.checkIndexingKeys() == SortScreen::KeyCheck::kLeave) {
        return SortOutcome::kLeft;
      }
      const uint8_t* rec = block.data() + static_cast<size_t>(entry - first) * recordLength;
      for (size_t i = 0; i < levels_.size(); ++i) {
        const Level& l = levels_[i];
        const Field& f = fields[i];
        // The key as the line holds it; the leading-symbol rule comes after the blank test.
        // What lies past the end of the record reads as spaces.
        std::string_view text;
        if (f.offset < recordLength) {
          text = std::string_view(reinterpret_cast<const char*>(rec) + f.offset,
                                  std::min(f.width, recordLength - f.offset));
        }
        uint8_t* out = record.data() + l.offset;
        char* key = reinterpret_cast<char*>(out + 1);
        buildIndexKeyInto(plain_, l.line, text, key);
        const size_t kl = l.keyLength;
        if (&l == &shown && !includeBlanks_ && kl > 0 && (key[0] == ' ' || key[0] == '\0')) {
          screen_.markBlank();
        }
        bool blank = !includeBlanks_ && kl > 0 &&
                     std::all_of(key, key + kl, [](char c) { return c == ' '; });
        if (blank) {
          std::memset(out, 0, 1 + kl);
          continue;
        }
        if (ctx_.catalog.sortFlag == 1) dropLeadingSymbol(key, kl);
        out[0] = 1;
      }
      uint8_t* number = record.data() + recordSize_ - 4;
      number[0] = static_cast<uint8_t>(entry >> 24);
      number[1] = static_cast<uint8_t>(entry >> 16);
      number[2] = static_cast<uint8_t>(entry >> 8);
      number[3] = static_cast<uint8_t>(entry);
      sorter_.add(record.data());
      if (sorter_.stopped()) return SortOutcome::kLeft;
      if (look) screen_.showEntryNumber(entry);
      if (runaway()) return SortOutcome::kFailed;
    }
  }
  return SortOutcome::kDone;
}

SortOutcome CatalogSort::addChunk() {
  if (chunkRecords_.empty()) return SortOutcome::kDone;
  int16_t status = 0;
  kit_.indexAddKeys(handle_, status, chunkKeys_, chunkRecords_);
  chunkKeys_.clear();
  chunkRecords_.clear();
  if (status != 0) {
    screen_.showError("5230 - Error detected in adding to index.", status);
    return SortOutcome::kFailed;
  }
  return SortOutcome::kDone;
}

SortOutcome CatalogSort::feed(const Level& level, bool counted, bool lastLevel) {
  BlankList blanks(blankListPath());
  ordering_ = true;
  sorter_.startPass(level.offset);
  ordering_ = false;
  if (sorter_.stopped()) return SortOutcome::kLeft;
  chunkKeys_.reserve(kKeyChunk * level.keyLength);
  uint32_t taken = 0;
  while (const uint8_t* rec = sorter_.next()) {
    const uint8_t* n = rec + recordSize_ - 4;
    const auto entry =
        static_cast<int32_t>(static_cast<uint32_t>(n[0]) << 24 | static_cast<uint32_t>(n[1]) << 16 |
                             static_cast<uint32_t>(n[2]) << 8 | n[3]);
    // As while the entries are read, one entry in kLookEvery is looked at.
    const bool look = taken++ % kLookEvery == 0 || entry == ctx_.catalog.entryCount;
    if (look && screen_.checkIndexingKeys() == SortScreen::KeyCheck::kLeave) {
      return SortOutcome::kLeft;
    }
    if (counted) {
      // The later levels take the entries in the order of the level before, as its chain
      // would give them.
      if (look && screen_.f9Pressed()) return SortOutcome::kLeft;
      if (look) screen_.showEntryNumber(entry);
      if (runaway()) return SortOutcome::kFailed;
    } else if (look) {
      // The first level was counted as its entries were read; its keys going into the
      // index show their entry numbers all the same.
      screen_.showEntryNumber(entry);
    }
    const uint8_t* seg = rec + level.offset;
    if (seg[0] == 0) {
      blanks.add(entry);
      if (lastLevel) ++lastBlanks_;
    } else {
      chunkKeys_.append(reinterpret_cast<const char*>(seg + 1), level.keyLength);
      chunkRecords_.push_back(static_cast<uint32_t>(entry));
      if (chunkRecords_.size() >= kKeyChunk) {
        if (SortOutcome r = addChunk(); r != SortOutcome::kDone) return r;
      }
    }
    if (lastLevel) order_.add(entry);
  }
  if (sorter_.stopped()) return SortOutcome::kLeft;
  blanks.finish();
  SortOutcome r = addChunk();
  std::string().swap(chunkKeys_);
  std::vector<uint32_t>().swap(chunkRecords_);
  return r;
}

void CatalogSort::giveBack(platform::BinaryFile& replaced) {
  int links = 1;
  // The disk space of a file no name leads to any more goes back as it is closed, which
  // for a large file takes long: that is done beside the sort's end. Another name for it
  // keeps it, and it is closed here.
  if (replaced.isOpen() && replaced.linkCount(&links).ok() && links == 0) {
    replaced.closeInBackground();
  } else {
    replaced.close();
  }
}

void CatalogSort::commit(int levelsDone, const ChainRecord& chain) {
  OpenCatalog& files = ctx_.catalogFiles;
  for (int i = 0; i < kSortLevels; ++i) {
    if (i < levelsDone) {
      const Level& l = levels_[levels_.size() - 1 - static_cast<size_t>(i)];
      setLevelRecord(files, i, ctx_.catalog.lineTitle[static_cast<size_t>(l.line)], 2);
    } else {
      setLevelRecord(files, i, {}, 0);
    }
  }
  files.writeChainRecord(chain);
}

SortOutcome CatalogSort::writeChain(int levelsDone) {
  OpenCatalog& files = ctx_.catalogFiles;
  const std::string path = entriesPath();
  const std::string copy = path + ".NEW";
  const int32_t count = ctx_.catalog.entryCount;
  const int64_t blanks = lastBlanks_;
  files.entriesFile().flush();
  // The sorter's memory goes before the links are worked out, its scratch files as the copy
  // is written.
  sorter_.releaseSome(0);
  // Called as the links are worked out in chain order (with the place reached), and between
  // blocks of the copy (i < 0, with the first entry of the block, shown as the copy goes on).
  bool released = false;
  int64_t linked = 0;  // places of the order whose links are counted
  auto step = [&](int64_t i, int32_t entry) {
    if (i < 0) {
      // The sorter's scratch files go a part before each block, while the screen moves.
      if (!released) released = sorter_.releaseSome(kReleaseBytes);
      if (entry > 0) screen_.showBlockLinkNumber(entry);
      return !screen_.sortingPausedBetweenBlocks();
    }
    // The links of the places up to i are worked out. Blank entries lead the chain; the
    // keys follow them.
    const int64_t upTo = i + 1;
    if (linked == 0 && blanks > 0) screen_.showSortingBlanks();
    if (blanks > 0 && linked < blanks && upTo >= blanks && blanks < order_.size()) {
      screen_.showSortingCatalog();
    }
    screen_.showBlockLinkNumber(entry);
    if (upTo > linked) {
      // One chain stands for the chains of every level, so its links count for all of them.
      const auto units = static_cast<int>((upTo - linked) * static_cast<int64_t>(levels_.size()));
      linked = upTo;
      if (runaway(units)) return false;
    }
    return !screen_.sortingPausedBetweenBlocks();
  };
  bool written = false;
  try {
    written = writeLinkedCopy(path, copy, files.layout(), count, order_, memory_.chainEntries,
                              memory_.readBytes, step);
  } catch (...) {
    platform::removeHostFile(copy);
    throw;
  }
  sorter_.release();
  if (!written) {
    platform::removeHostFile(copy);
    files.writeChainRecord(ChainRecord{});
    for (int i = 0; i < kSortLevels; ++i) setLevelRecord(files, i, {}, 0);
    return SortOutcome::kLeft;
  }
  // The copy is on disk before anything else changes. The old chain is then switched off
  // before the new links take its place, so that no moment pairs the new links with the
  // old first and last entry; the moments while it is off are those of a rename.
  {
    platform::BinaryFile f;
    platform::Status err = f.open(copy, platform::BinaryFile::Mode::kReadWrite);
    if (err.ok()) err = f.sync();
    if (!err.ok()) {
      platform::removeHostFile(copy);
      platform::raiseFault(err, "entries file");
    }
  }
  ChainRecord off = files.readChainRecord();
  off.flag = 0;
  files.writeChainRecord(off);
  files.formatFile().flush();
  const int recordLength = files.entriesFile().recordLength();
  files.entriesFile().close();
  // The file being replaced is held open, so that the rename does not give back its disk
  // space: that goes on once the sort is over (giveBack).
  platform::BinaryFile replaced;
  (void)replaced.open(path, platform::BinaryFile::Mode::kReadWrite);
  platform::Status err = platform::commitReplacement(copy, path);
  files.entriesFile().open(path, recordLength);
  if (!err.ok()) {
    platform::removeHostFile(copy);
    platform::raiseFault(err, "entries file");
  }
  commit(levelsDone, ChainRecord{1, order_.last(), order_.first()});
  files.formatFile().flush();
  giveBack(replaced);
  return SortOutcome::kDone;
}

}  // namespace

void clearSort(IndexContext ctx) {
  OpenCatalog& files = ctx.catalogFiles;
  ChainRecord chain = files.readChainRecord();
  chain.flag = 0;
  files.writeChainRecord(chain);
  for (int i = 0; i < kSortLevels; ++i) setLevelRecord(files, i, {}, 0);
}

SortOutcome sortCatalog(IndexContext ctx, const std::vector<int>& levels, bool includeBlanks,
                        const SortMemory& memory) {
  if (levels.empty()) {
    for (int i = 0; i < kSortLevels; ++i) setLevelRecord(ctx.catalogFiles, i, {}, 0);
    return SortOutcome::kLeft;
  }
  SortScreen screen(ctx);
  SortOutcome r = SortOutcome::kFailed;
  {
    CatalogSort sort(ctx, screen, levels, includeBlanks, memory);
    r = sort.run();
  }
  platform::releaseFreeMemory();
  return r;
}

}  // namespace vlm
