// The sort passes: one temporary index per level, then the chain written into the entries.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/files/entry_record.h"
#include "catalog/files/format_record.h"
#include "catalog/files/mbf_single.h"
#include "catalog/files/number_format.h"
#include "index/catalog_indexes.h"
#include "index/dbase/db_kit.h"
#include "index/index_keys.h"
#include "index/index_names.h"
#include "index/sort/sort_module.h"
#include "index/sort/sort_screen.h"
#include "platform/fault.h"
#include "platform/keys.h"
#include "platform/record_file.h"

namespace vlm {

namespace {

constexpr const char* kBlankListFile = "SORT.TMP";
// Keys are added to the index in sorted runs of this many, and chain links written in
// batches of this many: memory stays bounded whatever the size of the catalog.
constexpr size_t kKeyRun = 262144;
constexpr size_t kLinkBatch = 262144;
// Pages of the temporary index the kit may hold (64 MB): a catalog of a million entries
// sorts without the index going to and from the disk; a larger one still sorts, just slower.
constexpr size_t kSortIndexPages = 131072;

// Units of progress: one per key added and one per link written.
class Progress {
 public:
  Progress(int levels, int32_t entries) : expected_(levels * static_cast<double>(entries) * 2.04) {}
  // False when the count has run past what the sort can need: a chain that loops.
  bool count() {
    ++units_;
    return expected_ <= 0 || units_ / expected_ <= 1.1;
  }
  int percent() const {
    if (expected_ <= 0) return 100;
    double p = units_ / expected_ * 100.0;
    return p > 100 ? 100 : static_cast<int>(p);
  }

 private:
  double expected_;
  double units_ = 0;
};

struct ChainRecord {
  double flag = 0;
  int32_t last = 0;
  int32_t first = 0;
};

ChainRecord readChainRecord(OpenCatalog& files) {
  files.readFormatRecord(kChainRecord);
  const auto& b = files.formatBuffer();
  return ChainRecord{formatSingle(b, 0), static_cast<int32_t>(formatSingle(b, 1)),
                     static_cast<int32_t>(formatSingle(b, 2))};
}

void writeChainRecord(OpenCatalog& files, const ChainRecord& c) {
  files.readFormatRecord(kChainRecord);
  auto& b = files.formatBuffer();
  setFormatSingle(b, 0, c.flag);
  setFormatSingle(b, 1, c.last);
  setFormatSingle(b, 2, c.first);
  files.writeFormatRecord(kChainRecord);
}

void setLevelRecord(OpenCatalog& files, int i, const std::string& title, int code) {
  files.readFormatRecord(kFirstSortLevelRecord + i);
  auto& b = files.formatBuffer();
  if (!title.empty()) setFormatTitle(b, title);
  setFormatCode(b, code);
  files.writeFormatRecord(kFirstSortLevelRecord + i);
}

// One pass of the sort over one line.
class LevelPass {
 public:
  LevelPass(App& app, SortScreen& screen, Progress& progress, int line, bool includeBlanks,
            bool followChain)
      : app_(app),
        screen_(screen),
        progress_(progress),
        line_(line),
        includeBlanks_(includeBlanks),
        followChain_(followChain),
        kit_(app.platform.files),
        plain_(app.catalog),
        nextOffset_(entryFieldOffset(app.catalogFiles.layout(), kNextField)),
        keyLength_(indexKeyLength(app.catalog.lineLength[static_cast<size_t>(line)])) {
    plain_.sortFlag = 0;
    kit_.setIndexCacheCapacity(kSortIndexPages);
  }

  SortOutcome run(int levelRecord);

 private:
  SortOutcome addKeys();
  SortOutcome addOne(int32_t entry, bool* blank);
  SortOutcome buildChain();
  SortOutcome flushKeys();
  void flushLinks();
  bool runaway();
  // Writes next and previous into an entry, keeping its other fields.
  void link(int32_t entry, int32_t next, int32_t previous);

  std::string blankListPath() const { return app_.platform.files.hostPath(kBlankListFile); }

  App& app_;
  SortScreen& screen_;
  Progress& progress_;
  int line_;
  bool includeBlanks_;
  bool followChain_;
  dbase::DbKit kit_;
  CatalogDescription plain_;  // the catalog without the leading-symbol rule
  int nextOffset_;
  int keyLength_;
  std::string runKeys_;  // keys gathered for the next run, end to end
  std::vector<uint32_t> runRecords_;
  std::vector<platform::RecordFile::FieldWrite> links_;
  int16_t handle_ = 0;
  std::vector<int32_t> blanks_;  // only while a level is written to SORT.TMP
};

bool LevelPass::runaway() {
  bool ok = progress_.count();
  screen_.showProgress(progress_.percent());
  if (ok) return false;
  screen_.showRunaway();
  return true;
}

void LevelPass::link(int32_t entry, int32_t next, int32_t previous) {
  // Next and previous lie side by side; only those 8 bytes of the entry are written, and
  // they are gathered so that entries close together in the file are written together.
  RecordBuffer fields(8, 0);
  putSingle(fields, 0, next);
  putSingle(fields, 4, previous);
  platform::RecordFile::FieldWrite w{static_cast<int64_t>(entry) + 1, {}};
  std::memcpy(w.bytes, fields.data(), 8);
  links_.push_back(w);
  if (links_.size() >= kLinkBatch) flushLinks();
}

void LevelPass::flushLinks() {
  if (!links_.empty()) app_.catalogFiles.entriesFile().writeFieldBatch(nextOffset_, 8, links_);
}

SortOutcome LevelPass::flushKeys() {
  if (runRecords_.empty()) return SortOutcome::kDone;
  // A run of keys goes into the index in key order; equal keys keep the order they came
  // in, so the index ends up as if they had been added one by one.
  const size_t n = runRecords_.size();
  const size_t len = static_cast<size_t>(keyLength_);
  // Sorted on the first 8 bytes taken as one big-endian number, then on the rest.
  struct Item {
    uint64_t prefix;
    uint32_t index;
  };
  std::vector<Item> items(n);
  const size_t head = std::min<size_t>(len, 8);
  for (size_t i = 0; i < n; ++i) {
    uint64_t p = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(runKeys_.data() + i * len);
    for (size_t b = 0; b < 8; ++b) p = (p << 8) | (b < head ? k[b] : 0);
    items[i] = Item{p, static_cast<uint32_t>(i)};
  }
  std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (len <= 8) return false;
    return std::memcmp(runKeys_.data() + a.index * len + 8, runKeys_.data() + b.index * len + 8,
                       len - 8) < 0;
  });
  std::vector<uint32_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = items[i].index;
  std::string keys(n * len, ' ');
  std::vector<uint32_t> records(n);
  for (size_t i = 0; i < n; ++i) {
    std::memcpy(keys.data() + i * len, runKeys_.data() + order[i] * len, len);
    records[i] = runRecords_[order[i]];
  }
  runKeys_.clear();
  runRecords_.clear();
  int16_t status = 0;
  kit_.indexAddKeys(handle_, status, keys, records);
  if (status != 0) {
    screen_.showError("5230 - Error detected in adding to index.", status);
    return SortOutcome::kFailed;
  }
  return SortOutcome::kDone;
}

SortOutcome LevelPass::run(int levelRecord) {
  CatalogDescription& cat = app_.catalog;
  screen_.showLevelHeader(line_, includeBlanks_);
  setLevelRecord(app_.catalogFiles, levelRecord, cat.lineTitle[static_cast<size_t>(line_)], 2);

  closeCatalogIndexes(app_.indexes);
  screen_.showIndexing(line_);

  // A blank list left by an interrupted sort must never be read as this level's.
  app_.platform.files.remove(kBlankListFile);

  int16_t status = 0;
  kit_.indexOpen(handle_, status, indexFileName(app_.state.catalogName, line_), 3, 0,
                 cat.lineTitle[static_cast<size_t>(line_)],
                 indexKeyLength(cat.lineLength[static_cast<size_t>(line_)]), 0,
                 dbase::kIndexCreateDeferred);
  if (status != 0) {
    screen_.showError("5210 - Error detected in opening index.", status);
    return SortOutcome::kFailed;
  }
  SortOutcome r = addKeys();
  if (r != SortOutcome::kDone) {
    kit_.closeAll();
    app_.platform.files.remove(kBlankListFile);
    return r;
  }
  r = buildChain();
  flushLinks();
  kit_.closeAll();
  app_.platform.files.remove(kBlankListFile);
  return r;
}

SortOutcome LevelPass::addOne(int32_t entry, bool* blank) {
  CatalogDescription& cat = app_.catalog;
  app_.catalogFiles.entriesFile().read(static_cast<int64_t>(entry) + 1);
  // The key as the line holds it; the leading-symbol rule comes after the blank test.
  std::string key = buildIndexKey(
      plain_, line_, entryLine(app_.catalogFiles.entryBuffer(), app_.catalogFiles.layout(), line_));
  screen_.showEntryNumber(entry);
  if (runaway()) return SortOutcome::kFailed;
  *blank = false;
  if (!includeBlanks_ && !key.empty() && (key[0] == ' ' || key[0] == '\0')) {
    screen_.markBlank();
    if (key.find_first_not_of(' ') == std::string::npos) {
      *blank = true;
      blanks_.push_back(entry);
      return SortOutcome::kDone;
    }
  }
  if (cat.sortFlag == 1) key = buildIndexKey(cat, line_, key);
  runKeys_ += key;
  runRecords_.push_back(static_cast<uint32_t>(entry));
  if (runRecords_.size() >= kKeyRun) return flushKeys();
  return SortOutcome::kDone;
}

SortOutcome LevelPass::addKeys() {
  OpenCatalog& files = app_.catalogFiles;
  const int32_t count = app_.catalog.entryCount;
  ChainRecord chain = readChainRecord(files);
  bool useChain = followChain_ && chain.first >= 1;
  int32_t entry = useChain ? chain.first : 1;
  int32_t steps = 0;
  for (;;) {
    if (!useChain && entry > count) break;
    switch (screen_.checkIndexingKeys()) {
      case SortScreen::KeyCheck::kLeave:
        return SortOutcome::kLeft;
      case SortScreen::KeyCheck::kContinue:
        break;
    }
    bool blank = false;
    SortOutcome r = addOne(entry, &blank);
    if (r != SortOutcome::kDone) return r;
    if (!useChain) {
      ++entry;
      continue;
    }
    if (screen_.f9Pressed()) return SortOutcome::kLeft;
    if (entry == chain.last) break;
    auto next = static_cast<int32_t>(entryNumber(files.entryBuffer(), files.layout(), kNextField));
    // A chain that stops, or walks further than there are entries, is broken.
    if (next == entry || next < 1 || next > count || ++steps > count) {
      screen_.showChainError();
      clearSort(app_);
      return SortOutcome::kFailed;
    }
    entry = next;
  }
  if (SortOutcome r = flushKeys(); r != SortOutcome::kDone) return r;
  // The blank list goes to SORT.TMP, one entry number per line, ended by "0".
  std::vector<std::string> lines;
  lines.reserve(blanks_.size() + 1);
  for (int32_t b : blanks_) lines.push_back(plainNumber(b));
  blanks_.clear();
  lines.push_back("0");
  if (int code = platform::writeTextLines(blankListPath(), lines)) {
    platform::raiseFault(code, "blank list");
  }
  return SortOutcome::kDone;
}

SortOutcome LevelPass::buildChain() {
  OpenCatalog& files = app_.catalogFiles;
  int16_t status = 0;
  kit_.indexClose(handle_, status);
  kit_.indexOpen(handle_, status, indexFileName(app_.state.catalogName, line_), 3, 0,
                 app_.catalog.lineTitle[static_cast<size_t>(line_)], 0, 0,
                 dbase::kIndexOpenExisting);
  if (status != 0) {
    screen_.showError("5210 - Error detected in opening index.", status);
    return SortOutcome::kFailed;
  }
  screen_.showSettingUp();

  std::vector<std::string> lines;
  platform::readTextLines(blankListPath(), &lines);
  std::vector<int32_t> blanks;
  for (const auto& l : lines) {
    auto n = static_cast<int32_t>(readLeadingNumber(l));
    if (n < 1) break;
    blanks.push_back(n);
  }

  std::string key;
  double record = 0;
  kit_.indexMove(handle_, status, key, record, dbase::kMoveLast);
  bool haveKeys = status == 0;
  ChainRecord chain = readChainRecord(files);
  // With every text blank the index is empty and the last blank ends the chain.
  chain.last = haveKeys ? static_cast<int32_t>(record) : (blanks.empty() ? 0 : blanks.back());
  chain.flag = 1;
  writeChainRecord(files, chain);

  int32_t first = 0;
  size_t nextBlank = 0;
  bool keysStarted = false;
  if (!blanks.empty()) {
    first = blanks[0];
    nextBlank = 1;
    screen_.showSortingBlanks();
  } else if (haveKeys) {
    kit_.indexMove(handle_, status, key, record, dbase::kMoveFirst);
    first = status == 0 ? static_cast<int32_t>(record) : 0;
    keysStarted = true;
  }
  chain = readChainRecord(files);
  chain.first = first;
  writeChainRecord(files, chain);
  if (first < 1) {
    screen_.showNoEntries();
    return SortOutcome::kLeft;
  }

  int32_t previous = first;
  int32_t beforePrevious = first;
  for (;;) {
    int32_t entry = 0;
    if (nextBlank < blanks.size()) {
      entry = blanks[nextBlank++];
    } else {
      if (!haveKeys) break;
      if (!keysStarted) {
        screen_.showSortingCatalog();
        kit_.indexMove(handle_, status, key, record, dbase::kMoveFirst);
        keysStarted = true;
      } else {
        kit_.indexMove(handle_, status, key, record, dbase::kMoveNext);
      }
      if (status == dbase::kDbEndOfIndex) break;
      if (status != 0) {
        screen_.showError("5230 - Error detected in adding to index.", status);
        return SortOutcome::kFailed;
      }
      entry = static_cast<int32_t>(record);
    }
    link(previous, entry, beforePrevious);
    screen_.showLinkNumber(previous);
    if (runaway()) return SortOutcome::kFailed;
    beforePrevious = previous;
    previous = entry;
    if (screen_.sortingPaused()) {
      flushLinks();
      writeChainRecord(files, ChainRecord{});
      return SortOutcome::kLeft;
    }
  }
  link(previous, previous, beforePrevious);
  flushLinks();
  return SortOutcome::kDone;
}

}  // namespace

void clearSort(App& app) {
  OpenCatalog& files = app.catalogFiles;
  ChainRecord chain = readChainRecord(files);
  chain.flag = 0;
  writeChainRecord(files, chain);
  for (int i = 0; i < kSortLevels; ++i) setLevelRecord(files, i, {}, 0);
}

SortOutcome sortCatalog(App& app, const std::vector<int>& levels, bool includeBlanks) {
  for (int i = 0; i < kSortLevels; ++i) setLevelRecord(app.catalogFiles, i, {}, 0);
  if (levels.empty()) return SortOutcome::kLeft;
  SortScreen screen(app);
  // The passes read the entries file from end to end; blocks of reads save the calls.
  struct ReadAhead {
    platform::RecordFile& f;
    ~ReadAhead() { f.setReadAhead(0); }
  } readAhead{app.catalogFiles.entriesFile()};
  readAhead.f.setReadAhead(64u << 20);
  Progress progress(static_cast<int>(levels.size()), app.catalog.entryCount);
  int processed = 0;
  for (auto it = levels.rbegin(); it != levels.rend(); ++it, ++processed) {
    LevelPass pass(app, screen, progress, *it, includeBlanks, processed > 0);
    SortOutcome r = pass.run(processed);
    if (r != SortOutcome::kDone) return r;
  }
  return SortOutcome::kDone;
}

}  // namespace vlm
