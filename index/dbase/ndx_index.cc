/*
 * Keeps dBASE index files: trees of fixed-size pages, with the header in page 0 and keys with
 * their record numbers in the leaves. After create() or open(), searches and walks load pages
 * through the cache and note their way down from the root as a path of page and index steps, which
 * is also what a cursor holds. Changes edit cached pages, mark them dirty and raise generation_,
 * which makes older cursors stale. In kAtOnce mode finishChange() writes a change straight away;
 * in kAtClose mode a temporary file is filled, at first past the cache, and close() puts it in
 * place.
 */
#include "index/dbase/ndx_index.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "index/dbase/db_status.h"

namespace vlm::dbase {
// An interior page taken apart: n keys and n + 1 child pointers.
struct InteriorNode {
  std::vector<uint8_t> keys;  // n * key length bytes
  std::vector<uint32_t> children;
  int count() const { return static_cast<int>(children.size()) - 1; }
};

// Keys that come in key order all go to the right edge of the tree: the rightmost page of
// each level is the only one that still changes. Those pages are held here; a page left
// behind is done and goes to the file, through a window of neighbouring pages written in
// one piece. The pages and their numbers are the ones that adding the keys one by one at
// the right edge gives: a full leaf stays as it is and the key starts the next leaf; a
// full interior page keeps all its children but the last, whose key moves up.
struct NdxIndex::Build {
  static constexpr uint32_t kWindowPages = 8192;  // 4 MB
  // A page still being filled, held in its file layout so that buildPut() and settleBuild() can
  // copy it as it stands. count repeats the number in the first four bytes of data, and the two
  // must be changed together.
  struct Open {
    uint32_t page = 0;
    int count = 0;  // keys
    std::array<uint8_t, kNdxPageSize> data{};
  };
  std::vector<Open> levels;     // [0] the rightmost leaf, then the interior pages above it
  std::vector<uint8_t> window;  // pages windowFirst on, as far as one has been put there
  // Page 0 is the header, which writeHeader() writes by itself, so the window starts at page 1.
  uint32_t windowFirst = 1;
  int64_t forgottenTo = 0;  // the system's copy of the bytes before it was let go
};

NdxIndex::NdxIndex() = default;
NdxIndex::~NdxIndex() { abandon(); }

// Lets go of the index without finishing a deferred build: the temporary file is removed and
// nothing is renamed, so the file at hostPath_ stays as it was. In the other case this is a plain
// close() whose status is dropped, so a caller that needs to know about write errors must call
// close() itself.
void NdxIndex::abandon() {
  if (!isDeferredBuild()) {
    close();
    return;
  }
  file_.close();
  platform::removeHostFile(tmpPath_);
  build_.reset();
  cache_.clear();
  freePages_.clear();
  headerDirty_ = false;
  changed_ = false;
  ++generation_;
}

int NdxIndex::create(const std::string& hostPath, std::string_view expression, int keyLength,
                     WriteMode mode) {
  // The index open until now is closed first, even if the key length is then refused.
  close();
  if (keyLength < 1 || keyLength > kNdxMaxKeyLength) return kDbBadKeyLength;
  hostPath_ = hostPath;
  mode_ = mode;
  tmpPath_ = mode == WriteMode::kAtClose ? hostPath + ".tmp" : std::string();
  platform::Status err = file_.open(mode == WriteMode::kAtClose ? tmpPath_ : hostPath_,
                                    platform::BinaryFile::Mode::kCreateTrunc);
  if (!err.ok()) return statusOf(err);
  header_ = NdxHeader{};
  // Page 0 is the header and page 1 the root, an empty leaf, so the first page newPage() hands out
  // is 2.
  header_.rootPage = 1;
  header_.pageCount = 2;
  header_.keyLength = keyLength;
  header_.keyRecordSize = ndxKeyRecordSize(keyLength);
  header_.keysPerPage = ndxKeysPerPage(keyLength);
  header_.expression = std::string(expression.substr(0, kNdxMaxExpression));
  recordSize_ = header_.keyRecordSize;
  leafCapacity_ = header_.keysPerPage;
  // An interior page with n keys has n + 1 child pointers. The last pointer takes up the start of
  // one more entry, so there is room for one key fewer than in a leaf.
  interiorCapacity_ = header_.keysPerPage - 1;
  readOnly_ = false;
  changed_ = true;
  cache_.attach(&file_);
  cache_.setWriteBack(mode == WriteMode::kAtClose);
  cache_.setReadAhead(1);
  if (mode == WriteMode::kAtClose) {
    // Page 1, the empty root leaf, is where a build from the bottom up starts.
    build_ = std::make_unique<Build>();
    build_->levels.resize(1);
    build_->levels[0].page = 1;
  } else {
    cache_.fresh(1);
    cache_.markDirty(1);
  }
  touchHeader();
  ++generation_;
  // In kAtOnce mode this writes the header and the empty root, so the file is a complete index
  // before the first key. In kAtClose mode it returns at once, and the header waits for close().
  return finishChange(kDbOk);
}

int NdxIndex::open(const std::string& hostPath) {
  close();
  hostPath_ = hostPath;
  mode_ = WriteMode::kAtOnce;
  readOnly_ = false;
  platform::Status err = file_.open(hostPath, platform::BinaryFile::Mode::kReadWrite);
  // A file that may not be written is still opened for searching; readOnly_ then makes the add and
  // delete methods refuse and close() skip its writes.
  if (err.kind == platform::StatusKind::kAccessDenied) {
    err = file_.open(hostPath, platform::BinaryFile::Mode::kReadOnly);
    readOnly_ = true;
  }
  if (!err.ok()) return statusOf(err);
  // Closing the file here makes isOpen() false, so a later close() after a failed open() has
  // nothing to do.
  auto fail = [this](int status) {
    file_.close();
    return status;
  };
  uint8_t page[kNdxPageSize];
  size_t got = 0;
  if (!file_.readAt(0, page, kNdxPageSize, &got).ok()) return fail(kDbIoError);
  if (got != kNdxPageSize) return fail(kDbNotDbaseFile);
  if (!decodeNdxHeader(page, &header_) || header_.keyType != 0) return fail(kDbNotDbaseFile);
  int64_t size = 0;
  if (!file_.size(&size).ok()) return fail(kDbIoError);
  // Rounded up, so a last page that is cut short still counts: with 512-byte pages, 1025 bytes
  // make 3 pages.
  int64_t pagesInFile = (size + kNdxPageSize - 1) / kNdxPageSize;
  // loadNode() takes page numbers up to pageCount - 1, so a header that claims more pages than the
  // file has is refused here.
  if (static_cast<int64_t>(header_.pageCount) > pagesInFile) return fail(kDbNotDbaseFile);
  recordSize_ = header_.keyRecordSize;
  leafCapacity_ = header_.keysPerPage;
  interiorCapacity_ = header_.keysPerPage - 1;
  cache_.attach(&file_);
  cache_.setWriteBack(false);
  // A walk reads the leaves of an index made by Make new indexes in file order.
  cache_.setReadAhead(PageCache::kReadAheadPages);
  uint8_t* root = nullptr;
  // Loading the root now refuses a file with a bad root page at open() rather than at the first
  // search.
  int st = loadNode(header_.rootPage, &root);
  if (st != kDbOk) {
    cache_.clear();
    return fail(st);
  }
  changed_ = false;
  headerDirty_ = false;
  ++generation_;
  return kDbOk;
}

// The order matters. settleBuild() first hands the unfinished pages to the cache, then the header
// and the dirty pages are written and synced, then the file is closed, and after that the
// temporary file takes the place of the old index. The first error is the one returned, and the
// object is reset whatever the status. With no file open it returns kDbOk, so a second call does
// nothing.
int NdxIndex::close() {
  if (!file_.isOpen()) return kDbOk;
  int st = settleBuild();
  if (!readOnly_ && st == kDbOk) {
    if (headerDirty_) st = writeHeader();
    // Tried even when the header could not be written; the header's error is still the one kept.
    int w = cache_.writeDirty();
    if (st == kDbOk) st = w;
    if (changed_ && st == kDbOk && !file_.sync().ok()) st = kDbIoError;
  }
  file_.close();
  if (mode_ == WriteMode::kAtClose) {
    if (st == kDbOk) {
      platform::Status err = platform::commitReplacement(tmpPath_, hostPath_);
      if (!err.ok()) st = statusOf(err);
    }
    // A build that could not be finished leaves the old index, and nothing beside it.
    if (st != kDbOk) platform::removeHostFile(tmpPath_);
  }
  build_.reset();
  cache_.clear();
  freePages_.clear();
  headerDirty_ = false;
  changed_ = false;
  ++generation_;
  return st;
}

// headerDirty_ is cleared after a successful write and not before, so after a failure the next
// finishChange() or close() tries again.
int NdxIndex::writeHeader() {
  uint8_t page[kNdxPageSize];
  encodeNdxHeader(header_, page);
  platform::Status err = file_.writeAt(0, page, kNdxPageSize);
  if (!err.ok()) return statusOf(err);
  headerDirty_ = false;
  return kDbOk;
}

// Ends a change in kAtOnce mode by writing what it left dirty; status is the result of the change
// itself. In kAtClose mode nothing is written and status is passed on.
int NdxIndex::finishChange(int status) {
  if (mode_ != WriteMode::kAtOnce) return status;
  // Pages the change adds at the end of the file go out first: when they do not fit (a
  // full disk) the file is cut back, nothing it held has changed, and the index is read
  // again as the file holds it.
  int64_t size = 0;
  if (!file_.size(&size).ok()) return kDbIoError;
  // The number of pages the file holds is also the number of the first page beyond its end: with
  // 1024 bytes and 512-byte pages, pages 0 and 1 exist and page 2 is new.
  auto firstNew = static_cast<uint32_t>((size + kNdxPageSize - 1) / kNdxPageSize);
  if (int grown = cache_.writeDirtyFrom(firstNew); grown != kDbOk) {
    (void)file_.truncate(size);
    (void)rereadHeader();  // a file just made has none yet
    return grown;
  }
  // From here on pages the file already has are overwritten. This is done even when the change
  // failed, since pages may have been altered before the error; the caller then gets the change's
  // own status rather than that of the writes.
  int st = kDbOk;
  if (headerDirty_) st = writeHeader();
  int w = cache_.writeDirty();
  if (status != kDbOk) return status;
  return st != kDbOk ? st : w;
}

// Goes back to what the file holds. Cached pages and the list of free pages belong to the change
// that was undone, and raising generation_ makes cursors into those pages stale.
int NdxIndex::rereadHeader() {
  cache_.clear();
  freePages_.clear();
  headerDirty_ = false;
  ++generation_;
  uint8_t page[kNdxPageSize];
  size_t got = 0;
  if (!file_.readAt(0, page, kNdxPageSize, &got).ok()) return kDbIoError;
  if (got != kNdxPageSize || !decodeNdxHeader(page, &header_)) return kDbCorruptIndex;
  return kDbOk;
}

// A page is a leaf when its first child pointer is 0, which no interior page can have, as page 0
// is the header. A page with no keys counts as a leaf too, so an interior page must not be stored
// with a single child and no key: the walks would take it for an empty leaf. removeChild() and
// fixUnderflow() keep to this.
bool NdxIndex::isLeaf(const uint8_t* p) const { return getLe32(p) == 0 || getLe32(p + 4) == 0; }

// Brings a page into the cache and checks it the first time, so that the callers can use its count
// and child pointers without looking at bounds again. Page 0 is refused, being the header. The
// mark set at the end spares later calls the check.
int NdxIndex::loadNode(uint32_t page, uint8_t** data) {
  if (page < 1 || page >= header_.pageCount) return kDbCorruptIndex;
  bool checked = false;
  int st = cache_.get(page, data, &checked);
  if (st != kDbOk || checked) return st;
  const uint8_t* p = *data;
  uint32_t n = getLe32(p);
  if (n != 0) {
    if (isLeaf(p)) {
      // Worked out in 64 bits because n comes from the file: with 16-byte entries, n = 0x10000000
      // gives 2^32, which in 32 bits would wrap to 0 and pass.
      if (4 + static_cast<int64_t>(n) * recordSize_ > kNdxPageSize) return kDbCorruptIndex;
    } else {
      // Four bytes for the count and four for the last child pointer, which stands after the n
      // full entries.
      if (8 + static_cast<int64_t>(n) * recordSize_ > kNdxPageSize) return kDbCorruptIndex;
      for (uint32_t i = 0; i <= n; ++i) {
        uint32_t child = getLe32(p + 4 + i * recordSize_);
        // This rejects a page that names itself as its child. A longer loop is not seen here;
        // kNdxMaxDepth stops it in descend() and in the two normalize methods.
        if (child < 1 || child >= header_.pageCount || child == page) return kDbCorruptIndex;
      }
    }
  }
  cache_.markChecked(page);
  return kDbOk;
}

// An entry is a child pointer, a record number and then the key, hence the 8. The result is above
// 0 when the entry is the greater one. With n shorter than the key just a prefix is compared, and
// with n = 0 every entry is equal.
int NdxIndex::compareKey(const uint8_t* p, int i, const uint8_t* key, size_t n) const {
  return std::memcmp(entry(p, i) + 8, key, n);
}

// Walks from the root to a leaf with a binary search in each page. An interior key is the highest
// key of the child in the same entry. With upper false the search stops at the first entry not
// below key, with upper true at the first entry above it. For interior keys 10 and 20, key 10
// leads to child 0 with upper false and to child 1 with upper true; key 25 leads to child 2, the
// last, which has no key. The leaf index may equal the leaf's count, one past its last key.
int NdxIndex::descend(const uint8_t* key, size_t n, bool upper, Path* path) {
  path->clear();
  uint32_t page = header_.rootPage;
  for (;;) {
    if (path->size() >= static_cast<size_t>(kNdxMaxDepth)) return kDbCorruptIndex;
    uint8_t* p = nullptr;
    int st = loadNode(page, &p);
    if (st != kDbOk) return st;
    int lo = 0;
    int hi = static_cast<int>(getLe32(p));
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      int c = compareKey(p, mid, key, n);
      if (upper ? c <= 0 : c < 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    path->push_back({page, lo});
    if (isLeaf(p)) return kDbOk;
    page = getLe32(entry(p, lo));
  }
}

// Turns a path into one that stands on a real key, going right. A leaf index past the last key
// drops the leaf and moves the parent on by one; an interior step goes down to the first entry of
// its child. With 5 keys in a leaf, index 5 leaves it and ends at index 0 of the next leaf. When
// the root itself is used up the path is empty, which means the end of the index.
int NdxIndex::normalizeForward(Path* path) {
  // In a sound tree a walk goes into a page once and out of it once, which makes two rounds a
  // page. Running over this means that the child pointers lead round in circles or share pages.
  int64_t budget = 2 * static_cast<int64_t>(header_.pageCount) + 4 * kNdxMaxDepth;
  for (;;) {
    if (--budget < 0) return kDbCorruptIndex;
    if (path->empty()) return kDbEndOfIndex;
    NdxCursor::Step top = path->back();
    uint8_t* p = nullptr;
    int st = loadNode(top.page, &p);
    if (st != kDbOk) return st;
    int n = static_cast<int>(getLe32(p));
    bool leaf = isLeaf(p);
    if (top.index < 0) top.index = path->back().index = 0;
    // Index n is past the end in a leaf, but in an interior page it is the last child.
    if ((leaf && top.index >= n) || (!leaf && top.index > n)) {
      path->pop_back();
      if (!path->empty()) ++path->back().index;
      continue;
    }
    if (leaf) return kDbOk;
    if (path->size() >= static_cast<size_t>(kNdxMaxDepth)) return kDbCorruptIndex;
    path->push_back({getLe32(entry(p, top.index)), 0});
  }
}

// The mirror of normalizeForward(). kFromRight stands for the end of a page whose count is not
// known until it is loaded. It must differ from -1, which is what a step to the left of index 0
// leaves and what makes the walk leave the page.
int NdxIndex::normalizeBackward(Path* path) {
  int64_t budget = 2 * static_cast<int64_t>(header_.pageCount) + 4 * kNdxMaxDepth;
  for (;;) {
    if (--budget < 0) return kDbCorruptIndex;
    if (path->empty()) return kDbEndOfIndex;
    NdxCursor::Step& top = path->back();
    uint8_t* p = nullptr;
    int st = loadNode(top.page, &p);
    if (st != kDbOk) return st;
    int n = static_cast<int>(getLe32(p));
    bool leaf = isLeaf(p);
    if (top.index == kFromRight) top.index = leaf ? n - 1 : n;
    if (top.index > (leaf ? n - 1 : n)) top.index = leaf ? n - 1 : n;
    if (top.index < 0) {
      path->pop_back();
      if (!path->empty()) --path->back().index;
      continue;
    }
    if (leaf) return kDbOk;
    if (path->size() >= static_cast<size_t>(kNdxMaxDepth)) return kDbCorruptIndex;
    // The child is read before push_back(), which may move the steps in memory and leave top
    // dangling.
    uint32_t child = getLe32(entry(p, top.index));
    path->push_back({child, kFromRight});
  }
}

// Gives the cursor its state after a move. The end of the index puts it in endState, while another
// error resets it, so that the next move starts again from an end of the index. The path is kept
// for kAt alone.
void NdxIndex::placeCursor(NdxCursor* cursor, int status, NdxCursor::State endState) {
  cursor->generation = generation_;
  if (status == kDbOk) {
    cursor->state = NdxCursor::State::kAt;
    return;
  }
  cursor->path.clear();
  cursor->state = status == kDbEndOfIndex ? endState : NdxCursor::State::kReset;
}

int NdxIndex::first(NdxCursor* cursor) {
  // While a build is going on its pages are not in the cache, so it has to be settled before
  // anything reads the tree. The other reading methods do the same.
  if (int st = settleBuild(); st != kDbOk) return st;
  if (int st = cache_.trim(); st != kDbOk) return st;
  cursor->path.assign(1, {header_.rootPage, 0});
  // An empty index has a root leaf with no keys; the walk drops it and the cursor ends in
  // kAfterLast.
  int st = normalizeForward(&cursor->path);
  placeCursor(cursor, st, NdxCursor::State::kAfterLast);
  return st;
}

int NdxIndex::last(NdxCursor* cursor) {
  if (int st = settleBuild(); st != kDbOk) return st;
  if (int st = cache_.trim(); st != kDbOk) return st;
  cursor->path.assign(1, {header_.rootPage, kFromRight});
  int st = normalizeBackward(&cursor->path);
  placeCursor(cursor, st, NdxCursor::State::kBeforeFirst);
  return st;
}

// Frees the memory of the cache. Dirty pages are written first, and cursors stay good, because
// they hold page numbers and not pointers. In kAtClose mode nothing is released.
int NdxIndex::releaseCache() {
  if (!file_.isOpen() || mode_ == WriteMode::kAtClose) return kDbOk;
  if (int st = cache_.writeDirty(); st != kDbOk) return st;
  cache_.clear();
  return kDbOk;
}

// Moves on by one key. A cursor that was not placed, or is from before a change to the index,
// starts again at the first key; a walk that changes the index as it goes must therefore find its
// place again with seek(). Once past the last key the cursor stays there until the index changes.
int NdxIndex::next(NdxCursor* cursor) {
  if (int st = settleBuild(); st != kDbOk) return st;
  // Walks hold no page pointers between moves, so the cache is kept to its size here too.
  if (int st = cache_.trim(); st != kDbOk) return st;
  bool fresh = cursor->generation == generation_;
  if (fresh && cursor->state == NdxCursor::State::kAfterLast) return kDbEndOfIndex;
  if (!fresh || cursor->state != NdxCursor::State::kAt || cursor->path.empty()) {
    return first(cursor);
  }
  ++cursor->path.back().index;
  int st = normalizeForward(&cursor->path);
  placeCursor(cursor, st, NdxCursor::State::kAfterLast);
  return st;
}

// Works as next() does, in the other direction: a stale or unplaced cursor, and one past the last
// key, goes to the last key.
int NdxIndex::previous(NdxCursor* cursor) {
  if (int st = settleBuild(); st != kDbOk) return st;
  if (int st = cache_.trim(); st != kDbOk) return st;
  bool fresh = cursor->generation == generation_;
  if (fresh && cursor->state == NdxCursor::State::kBeforeFirst) return kDbEndOfIndex;
  if (!fresh || cursor->state != NdxCursor::State::kAt || cursor->path.empty()) {
    return last(cursor);
  }
  --cursor->path.back().index;
  int st = normalizeBackward(&cursor->path);
  placeCursor(cursor, st, NdxCursor::State::kBeforeFirst);
  return st;
}

// Places the cursor on the first key that is not below prefix. kDbOk does not mean that the key
// starts with prefix, so the caller has to compare. An empty prefix finds the first key, and one
// longer than a key is cut to the key length.
int NdxIndex::seek(std::string_view prefix, NdxCursor* cursor) {
  if (int st = settleBuild(); st != kDbOk) return st;
  if (int st = cache_.trim(); st != kDbOk) return st;
  size_t n = std::min(prefix.size(), static_cast<size_t>(header_.keyLength));
  int st = descend(reinterpret_cast<const uint8_t*>(prefix.data()), n, false, &cursor->path);
  // descend() may stop one past the last key of a leaf; the key wanted is then the first one of
  // the next leaf.
  if (st == kDbOk) st = normalizeForward(&cursor->path);
  placeCursor(cursor, st, NdxCursor::State::kAfterLast);
  return st;
}

// Reads the entry under the cursor; the key comes back at its full fixed length. For a cursor that
// is stale or not on a key the status is kDbEndOfIndex, and key and recordNumber are left as they
// were.
int NdxIndex::current(const NdxCursor& cursor, std::string* key, uint32_t* recordNumber) {
  if (int st = settleBuild(); st != kDbOk) return st;
  if (cursor.state != NdxCursor::State::kAt || cursor.generation != generation_ ||
      cursor.path.empty()) {
    return kDbEndOfIndex;
  }
  uint8_t* p = nullptr;
  int st = loadNode(cursor.path.back().page, &p);
  if (st != kDbOk) return st;
  const uint8_t* e = entry(p, cursor.path.back().index);
  key->assign(reinterpret_cast<const char*>(e + 8), static_cast<size_t>(header_.keyLength));
  *recordNumber = getLe32(e + 4);
  return kDbOk;
}

// Collects record numbers from the cursor on, its own key's first, and appends them to records. It
// walks on a copy of the path, so the cursor does not move. Reaching the end of the index is no
// error: the caller sees fewer records than count. A cursor that is not on a key gives kDbOk and
// no records.
int NdxIndex::peek(const NdxCursor& cursor, size_t count, bool backwards,
                   std::vector<uint32_t>* records) {
  if (int st = settleBuild(); st != kDbOk) return st;
  if (cursor.state != NdxCursor::State::kAt || cursor.generation != generation_ ||
      cursor.path.empty()) {
    return kDbOk;
  }
  Path path = cursor.path;
  size_t wanted = records->size() + count;
  for (;;) {
    // No page pointer is held from one leaf to the next, so the cache may keep to its size.
    if (int st = cache_.trim(); st != kDbOk) return st;
    uint8_t* p = nullptr;
    if (int st = loadNode(path.back().page, &p); st != kDbOk) return st;
    const int n = static_cast<int>(getLe32(p));
    int i = path.back().index;
    if (backwards) {
      i = std::min(i, n - 1);
      for (; i >= 0 && records->size() < wanted; --i) records->push_back(getLe32(entry(p, i) + 4));
    } else {
      i = std::max(i, 0);
      for (; i < n && records->size() < wanted; ++i) records->push_back(getLe32(entry(p, i) + 4));
    }
    if (records->size() >= wanted) return kDbOk;
    // i is now n or -1, a step outside the leaf, which makes the normalize method go on to the
    // neighbouring leaf.
    path.back().index = i;
    int st = backwards ? normalizeBackward(&path) : normalizeForward(&path);
    if (st == kDbEndOfIndex) return kDbOk;
    if (st != kDbOk) return st;
  }
}

// Moves the cursor by count keys, taking a leaf at a time rather than a key at a time. It ends
// where that many calls of next() or previous() would.
int NdxIndex::skip(NdxCursor* cursor, size_t count, bool backwards) {
  if (int st = settleBuild(); st != kDbOk) return st;
  if (int st = cache_.trim(); st != kDbOk) return st;
  if (cursor->generation != generation_ || cursor->state != NdxCursor::State::kAt ||
      cursor->path.empty()) {
    // Not on a key: the first move places the cursor as next() or previous() would.
    int st = backwards ? previous(cursor) : next(cursor);
    if (st != kDbOk || count == 1) return st;
    return skip(cursor, count - 1, backwards);
  }
  size_t left = count;
  for (;;) {
    uint8_t* p = nullptr;
    if (int st = loadNode(cursor->path.back().page, &p); st != kDbOk) return st;
    const auto n = static_cast<int64_t>(getLe32(p));
    int64_t i = cursor->path.back().index;
    // The keys this leaf has left beyond the cursor's, and the step that leaves the leaf.
    i = backwards ? std::min(i, n - 1) : std::max<int64_t>(i, 0);
    const auto within =
        static_cast<size_t>(backwards ? std::max<int64_t>(i, 0) : std::max<int64_t>(n - 1 - i, 0));
    // The target lies in this leaf. With 10 keys, the cursor at 7 and going forward, within is 2,
    // so up to 2 steps are done here.
    if (i >= 0 && i < n && left <= within) {
      const auto moved = static_cast<int64_t>(left);
      cursor->path.back().index = static_cast<int>(backwards ? i - moved : i + moved);
      placeCursor(cursor, kDbOk, NdxCursor::State::kAt);
      return kDbOk;
    }
    // The steps inside the leaf and the one that leaves it are used up. In the same leaf 5 steps
    // become 5 - 3 = 2; the walk then stands at index 0 of the next leaf and has 2 more to go, to
    // index 2.
    if (i >= 0 && i < n) left -= within + 1;
    cursor->path.back().index = static_cast<int>(backwards ? -1 : n);
    int st = backwards ? normalizeBackward(&cursor->path) : normalizeForward(&cursor->path);
    // With left at 0 the step that left the leaf was the last one wanted, and the cursor already
    // stands on its key.
    if (st != kDbOk || left == 0) {
      placeCursor(cursor, st,
                  backwards ? NdxCursor::State::kBeforeFirst : NdxCursor::State::kAfterLast);
      return st;
    }
    if (int t = cache_.trim(); t != kDbOk) return t;
  }
}

// Hands out a page number, a freed one first. Nothing is written here: the file grows when the
// page itself goes out. The limit keeps page numbers within 31 bits.
int NdxIndex::newPage(uint32_t* page) {
  if (!freePages_.empty()) {
    *page = freePages_.back();
    freePages_.pop_back();
    return kDbOk;
  }
  if (header_.pageCount >= 0x7fffffffu) return kDbCorruptIndex;
  *page = header_.pageCount++;
  touchHeader();
  return kDbOk;
}

void NdxIndex::freePage(uint32_t page) {
  // The page stays in the file, unreachable, until it is reused by this session.
  uint8_t* p = cache_.fresh(page);
  (void)p;
  cache_.markDirty(page);
  freePages_.push_back(page);
}

namespace {

// Copies the page out, so the result stays good when the page is written over. The last child has
// a pointer but no key; loadNode() has checked that it still fits in the page.
InteriorNode decodeInterior(const uint8_t* p, int recordSize, int keyLength) {
  InteriorNode node;
  int n = static_cast<int>(getLe32(p));
  node.keys.resize(static_cast<size_t>(n) * keyLength);
  node.children.resize(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const uint8_t* e = p + 4 + i * recordSize;
    node.children[i] = getLe32(e);
    if (i < n) std::memcpy(node.keys.data() + static_cast<size_t>(i) * keyLength, e + 8, keyLength);
  }
  return node;
}

void encodeInterior(const InteriorNode& node, int recordSize, int keyLength, uint8_t* p) {
  // Cleared first, so that when the node has become smaller no old keys or pointers are left
  // behind its last child.
  std::memset(p, 0, kNdxPageSize);
  int n = node.count();
  putLe32(p, static_cast<uint32_t>(n));
  for (int i = 0; i <= n; ++i) {
    uint8_t* e = p + 4 + i * recordSize;
    putLe32(e, node.children[i]);
    if (i < n) std::memcpy(e + 8, node.keys.data() + static_cast<size_t>(i) * keyLength, keyLength);
  }
}

}  // namespace

// Enters a split into the page above. path[level] names the child that was split; left is that
// same page, right the new one beside it, and sep the highest key in left. When this page is full
// it is split as well and the method calls itself one level up.
int NdxIndex::insertInParent(Path& path, int level, const uint8_t* sep, uint32_t left,
                             uint32_t right, bool append) {
  const int kl = header_.keyLength;
  // The root was split. A new root above the two halves makes the tree one level higher for all
  // leaves alike.
  if (level < 0) {
    uint32_t rootPage = 0;
    int st = newPage(&rootPage);
    if (st != kDbOk) return st;
    InteriorNode root;
    root.keys.assign(sep, sep + kl);
    root.children = {left, right};
    encodeInterior(root, recordSize_, kl, cache_.fresh(rootPage));
    cache_.markDirty(rootPage);
    header_.rootPage = rootPage;
    touchHeader();
    return kDbOk;
  }
  NdxCursor::Step step = path[level];
  uint8_t* p = nullptr;
  int st = loadNode(step.page, &p);
  if (st != kDbOk) return st;
  InteriorNode node = decodeInterior(p, recordSize_, kl);
  int i = std::clamp(step.index, 0, node.count());
  node.keys.insert(node.keys.begin() + static_cast<std::ptrdiff_t>(i) * kl, sep, sep + kl);
  // The old key at i was the highest of the page before its split, so it now belongs to right, and
  // sep goes in front of it. Children a, L, c with i = 1 first become a, R, c and then a, L, R, c.
  node.children[i] = right;
  node.children.insert(node.children.begin() + i, left);
  if (node.count() <= interiorCapacity_) {
    encodeInterior(node, recordSize_, kl, p);
    cache_.markDirty(step.page);
    return kDbOk;
  }
  // Split: the left part keeps the page; its highest key moves up.
  int k = node.count();
  // With 5 keys and 6 children m is 3: the left page keeps 3 children and 2 keys, the third key
  // moves up, and the right page gets 3 children and 2 keys. When appending, m is 4, which leaves
  // the right page 2 children and the left one as full as it can be.
  int m = append ? k - 1 : (k + 1) / 2;  // children kept on the left
  // Both halves must have at least two children, and so a key, or isLeaf() would take one of them
  // for a leaf.
  m = std::clamp(m, 2, k - 1);
  InteriorNode low;
  InteriorNode high;
  low.keys.assign(node.keys.begin(), node.keys.begin() + static_cast<std::ptrdiff_t>(m - 1) * kl);
  low.children.assign(node.children.begin(), node.children.begin() + m);
  std::array<uint8_t, kNdxMaxKeyLength> up{};
  std::memcpy(up.data(), node.keys.data() + static_cast<size_t>(m - 1) * kl, kl);
  high.keys.assign(node.keys.begin() + static_cast<std::ptrdiff_t>(m) * kl, node.keys.end());
  high.children.assign(node.children.begin() + m, node.children.end());
  uint32_t highPage = 0;
  st = newPage(&highPage);
  // Up to here this page has not been altered; it is rewritten once the number of the new page is
  // known.
  if (st != kDbOk) return st;
  encodeInterior(low, recordSize_, kl, p);
  cache_.markDirty(step.page);
  encodeInterior(high, recordSize_, kl, cache_.fresh(highPage));
  cache_.markDirty(highPage);
  return insertInParent(path, level - 1, up.data(), step.page, highPage, append);
}

// Adds one key. The key must have the full key length, as it is not padded here, and record number
// 0 is refused. Equal keys are allowed, and a new one goes after those already there.
int NdxIndex::addKey(std::string_view key, uint32_t recordNumber) {
  if (readOnly_) return kDbReadOnly;
  if (key.size() != static_cast<size_t>(header_.keyLength)) return kDbBadKeyLength;
  if (recordNumber == 0) return kDbBadRecordNumber;
  int st = settleBuild();
  // The cache is trimmed before a change and not in the middle of one: insertKey() and the methods
  // it calls hold pointers into several pages at once.
  if (st == kDbOk) st = cache_.trim();
  if (st != kDbOk) return st;
  return finishChange(insertKey(reinterpret_cast<const uint8_t*>(key.data()), recordNumber));
}

// Adds many keys of one length, packed one after the other. In a deferred build those that come in
// order go to the build; from the first that does not, the build is settled and the rest go
// through insertKey(). On an error the keys before it stay in, and added tells how many there are.
int NdxIndex::addKeys(std::string_view keys, const uint32_t* recordNumbers, size_t count,
                      size_t* added) {
  *added = 0;
  if (readOnly_) return kDbReadOnly;
  const size_t kl = static_cast<size_t>(header_.keyLength);
  if (keys.size() != count * kl) return kDbBadKeyLength;
  const auto* k = reinterpret_cast<const uint8_t*>(keys.data());
  size_t i = 0;
  if (build_) {
    if (count > 0) {
      ++generation_;
      changed_ = true;
    }
    for (; i < count; ++i) {
      if (recordNumbers[i] == 0) return kDbBadRecordNumber;
      const Build::Open& leaf = build_->levels[0];
      // Compared with the highest key so far, which is the last of the rightmost leaf. An equal
      // key is still in order. The count is tested first, since an empty leaf has no last key.
      if (leaf.count > 0 && std::memcmp(leaf.data.data() + 4 + (leaf.count - 1) * recordSize_ + 8,
                                        k + i * kl, kl) > 0) {
        break;  // out of order: the rest go in one by one
      }
      if (int st = buildAppend(k + i * kl, recordNumbers[i]); st != kDbOk) return st;
      ++*added;
    }
    if (i == count) return kDbOk;
    // This ends the build for good: build_ is gone, and later calls go through the cache as well.
    if (int st = settleBuild(); st != kDbOk) return st;
  }
  int st = kDbOk;
  for (; i < count && st == kDbOk; ++i) {
    if (recordNumbers[i] == 0) {
      st = kDbBadRecordNumber;
      break;
    }
    // Between two keys no page pointer is held, so this is where a long run can bring the cache
    // back to its size.
    if (i % 1024 == 0) st = cache_.trim();
    if (st == kDbOk) st = insertKey(k + i * kl, recordNumbers[i]);
    if (st == kDbOk) ++*added;
  }
  // Called once for the whole batch, so a page that took many of the keys is written one time.
  return finishChange(st);
}

// Puts a key at the end of the rightmost leaf. The caller has made sure that it is not below the
// last one. With room for 3 keys, keys 1 to 3 fill page 1; key 4 takes page 2, page 1 goes to
// buildPut(), and 3 is the key that parts the two. buildPromote() then makes page 3 the root above
// them.
int NdxIndex::buildAppend(const uint8_t* key, uint32_t recordNumber) {
  Build::Open& leaf = build_->levels[0];
  const auto kl = static_cast<size_t>(header_.keyLength);
  auto put = [&](int at) {
    // The child pointer at the start of the entry stays 0, which is what marks the page as a leaf.
    uint8_t* e = leaf.data.data() + 4 + at * recordSize_;
    putLe32(e + 4, recordNumber);
    std::memcpy(e + 8, key, kl);
  };
  if (leaf.count < leafCapacity_) {
    put(leaf.count);
    putLe32(leaf.data.data(), static_cast<uint32_t>(++leaf.count));
    return kDbOk;
  }
  // The full leaf is done; its highest key parts it from the next leaf, which takes this key.
  uint32_t right = 0;
  if (int st = newPage(&right); st != kDbOk) return st;
  std::array<uint8_t, kNdxMaxKeyLength> sep{};
  // Copied out because the leaf's data is cleared below, before the key is passed up.
  std::memcpy(sep.data(), leaf.data.data() + 4 + (leaf.count - 1) * recordSize_ + 8, kl);
  const uint32_t left = leaf.page;
  if (int st = buildPut(left, leaf.data.data()); st != kDbOk) return st;
  leaf.page = right;
  leaf.data.fill(0);
  put(0);
  leaf.count = 1;
  putLe32(leaf.data.data(), 1);
  // This comes last: it may add a level, which can move the pages in levels and leave the
  // reference leaf dangling.
  return buildPromote(1, sep.data(), left, right);
}

// Enters a finished page and its new right neighbour into the open page at this level. It gives
// the result insertInParent() gives when appending, without reading a page back.
int NdxIndex::buildPromote(size_t level, const uint8_t* sep, uint32_t left, uint32_t right) {
  const auto kl = static_cast<size_t>(header_.keyLength);
  std::vector<Build::Open>& levels = build_->levels;
  auto entryAt = [this](Build::Open& o, int i) { return o.data.data() + 4 + i * recordSize_; };
  if (level == levels.size()) {
    // The old root was split: a new root above the two.
    uint32_t rootPage = 0;
    if (int st = newPage(&rootPage); st != kDbOk) return st;
    Build::Open root;
    root.page = rootPage;
    root.count = 1;
    putLe32(root.data.data(), 1);
    putLe32(entryAt(root, 0), left);
    std::memcpy(entryAt(root, 0) + 8, sep, kl);
    putLe32(entryAt(root, 1), right);
    levels.push_back(root);
    header_.rootPage = rootPage;
    touchHeader();
    return kDbOk;
  }
  Build::Open& node = levels[level];
  const int n = node.count;  // its last child, entry n, is `left`
  if (n < interiorCapacity_) {
    std::memcpy(entryAt(node, n) + 8, sep, kl);
    putLe32(entryAt(node, n + 1), right);
    node.count = n + 1;
    putLe32(node.data.data(), static_cast<uint32_t>(n + 1));
    return kDbOk;
  }
  // Full: the page keeps its children but the last, and the key of the one before moves
  // up; the last child and `right` start the next page, parted by sep.
  uint32_t high = 0;
  if (int st = newPage(&high); st != kDbOk) return st;
  std::array<uint8_t, kNdxMaxKeyLength> up{};
  // With room for 3 keys, children a, b, c, d and left = d: the page keeps a, b, c and two keys,
  // the third key, the highest of c, moves up, and d and right start the new page with sep between
  // them.
  std::memcpy(up.data(), entryAt(node, n - 1) + 8, kl);
  // c stays as the last child, so its pointer is kept and its key cleared; the entry after it,
  // which pointed to d, is cleared whole.
  std::memset(entryAt(node, n - 1) + 8, 0, kl);
  std::memset(entryAt(node, n), 0, static_cast<size_t>(recordSize_));
  node.count = n - 1;
  putLe32(node.data.data(), static_cast<uint32_t>(n - 1));
  const uint32_t low = node.page;
  if (int st = buildPut(low, node.data.data()); st != kDbOk) return st;
  node.page = high;
  node.data.fill(0);
  node.count = 1;
  putLe32(node.data.data(), 1);
  putLe32(entryAt(node, 0), left);
  std::memcpy(entryAt(node, 0) + 8, sep, kl);
  putLe32(entryAt(node, 1), right);
  return buildPromote(level + 1, up.data(), low, high);
}

// Takes a finished page to its place in the window. A page below the window is written straight to
// the file; one beyond it sends the window out first and starts a new one. The first window holds
// pages 1 to 8192, so page 8193 is the first to do that.
int NdxIndex::buildPut(uint32_t page, const uint8_t* data) {
  Build& b = *build_;
  if (page < b.windowFirst) {
    // A page written before, as a gap of the window, while it was still changing.
    platform::Status err =
        file_.writeAt(static_cast<int64_t>(page) * kNdxPageSize, data, kNdxPageSize);
    return err.ok() ? static_cast<int>(kDbOk) : statusOf(err);
  }
  if (page >= b.windowFirst + Build::kWindowPages) {
    if (int st = buildFlushWindow(); st != kDbOk) return st;
    b.windowFirst = page;
  }
  const size_t at = static_cast<size_t>(page - b.windowFirst) * kNdxPageSize;
  if (b.window.size() < at + kNdxPageSize) {
    if (b.window.capacity() == 0) b.window.reserve(size_t{Build::kWindowPages} * kNdxPageSize);
    // Grows to reach this page. Pages skipped on the way are filled with zeros until their own
    // contents arrive.
    b.window.resize(at + kNdxPageSize);
  }
  std::memcpy(b.window.data() + at, data, kNdxPageSize);
  return kDbOk;
}

int NdxIndex::buildFlushWindow() {
  // The window goes out whole: the gaps in it, pages still changing, are written again
  // when they are done.
  Build& b = *build_;
  if (b.window.empty()) return kDbOk;
  const int64_t offset = static_cast<int64_t>(b.windowFirst) * kNdxPageSize;
  const auto bytes = static_cast<int64_t>(b.window.size());
  platform::Status err = file_.writeAt(offset, b.window.data(), b.window.size());
  if (err.ok()) err = file_.writeBackAlong(offset, bytes);
  // What writeBackAlong has seen to the disk is let go: a large index takes no more of the
  // system's memory than its last few windows.
  const int64_t onDisk = offset + bytes - platform::BinaryFile::kWriteBackLag;
  if (err.ok() && onDisk > b.forgottenTo) {
    err = file_.forgetWritten(b.forgottenTo, onDisk - b.forgottenTo);
    b.forgottenTo = onDisk;
  }
  if (!err.ok()) return statusOf(err);
  // Moves past the pages just written, so that an unfinished one among them is later written by
  // itself in buildPut().
  b.windowFirst += static_cast<uint32_t>(b.window.size() / kNdxPageSize);
  b.window.clear();
  return kDbOk;
}

// Ends a build and turns it into an ordinary index. Finished pages must reach the file first, as
// the cache will read them from there; the open page of each level is then copied into the cache
// as dirty. Without a build this does nothing, which is why the other methods can call it freely.
int NdxIndex::settleBuild() {
  if (!build_) return kDbOk;
  int st = buildFlushWindow();
  if (st == kDbOk) {
    for (const Build::Open& o : build_->levels) {
      std::memcpy(cache_.fresh(o.page), o.data.data(), kNdxPageSize);
      cache_.markDirty(o.page);
    }
  }
  build_.reset();
  // The build did not keep path_ up to date; with an empty path the next insertKey() walks down
  // from the root.
  path_.clear();
  rightEdgeGeneration_ = 0;
  ++generation_;
  return st;
}

// Puts one key into the tree and leaves the pages dirty; the caller settles the build before and
// calls finishChange() after. path_ is kept from one call to the next as a shortcut for rising
// keys.
int NdxIndex::insertKey(const uint8_t* k, uint32_t recordNumber) {
  Path& path = path_;
  const auto keyBytes = static_cast<size_t>(header_.keyLength);
  // Keys that arrive in order go to the end of the rightmost leaf, which the last add left
  // in path_: the walk down from the root is needed only when the key is not the highest.
  bool atRightEdge = rightEdgeGeneration_ == generation_ && !path.empty();
  if (atRightEdge) {
    uint8_t* leafPage = nullptr;
    int st = loadNode(path.back().page, &leafPage);
    if (st != kDbOk) return st;
    int n = static_cast<int>(getLe32(leafPage));
    atRightEdge = n > 0 && path.back().index == n && isLeaf(leafPage) &&
                  std::memcmp(keyOf(leafPage, n - 1), k, keyBytes) <= 0;
  }
  int st = kDbOk;
  if (!atRightEdge) {
    // With upper true the place found is after all equal keys, so equal keys stay in the order in
    // which they were added.
    st = descend(k, keyBytes, true, &path);
    if (st != kDbOk) return st;
  }
  ++generation_;
  changed_ = true;
  NdxCursor::Step leaf = path.back();
  uint8_t* p = nullptr;
  loadNode(leaf.page, &p);
  int n = static_cast<int>(getLe32(p));
  int pos = leaf.index;
  const int kl = header_.keyLength;
  auto writeEntry = [&](uint8_t* e) {
    std::memset(e, 0, recordSize_);
    putLe32(e + 4, recordNumber);
    std::memcpy(e + 8, k, kl);
  };
  if (n < leafCapacity_) {
    std::memmove(entry(p, pos + 1), entry(p, pos), static_cast<size_t>(n - pos) * recordSize_);
    writeEntry(entry(p, pos));
    putLe32(p, static_cast<uint32_t>(n + 1));
    cache_.markDirty(leaf.page);
    // The path now points behind the new key, where the next key in order would go.
    path.back().index = pos + 1;
    // Still the right edge when every step of the path is at the end of its page.
    bool rightmost = pos == n;
    // On the shortcut the steps above the leaf are already known to be at the right edge, so the
    // loop is needed after a walk from the root.
    for (size_t level = 0; rightmost && !atRightEdge && level + 1 < path.size(); ++level) {
      uint8_t* q = nullptr;
      if (loadNode(path[level].page, &q) != kDbOk) return kDbOk;
      rightmost = path[level].index == static_cast<int>(getLe32(q));
    }
    if (rightmost) rightEdgeGeneration_ = generation_;
    return kDbOk;
  }
  // Split the leaf. Adding at the right end of the index leaves the left page full.
  bool append = pos == n;
  for (size_t level = 0; append && level + 1 < path.size(); ++level) {
    uint8_t* q = nullptr;
    loadNode(path[level].page, &q);
    append = path[level].index == static_cast<int>(getLe32(q));
  }
  // All n + 1 entries are laid out in order here first, so that the two halves can be cut without
  // working out on which side the new key falls.
  scratch_.resize(static_cast<size_t>(n + 1) * recordSize_);
  uint8_t* s = scratch_.data();
  std::memcpy(s, entry(p, 0), static_cast<size_t>(pos) * recordSize_);
  writeEntry(s + static_cast<size_t>(pos) * recordSize_);
  std::memcpy(s + static_cast<size_t>(pos + 1) * recordSize_, entry(p, pos),
              static_cast<size_t>(n - pos) * recordSize_);
  // With 5 keys in the leaf there are 6 entries: 3 stay and 3 go right. When appending, all 5 stay
  // and the new one starts the right leaf, so keys added in order leave full leaves behind.
  int m = append ? n : (n + 1) / 2;
  uint32_t right = 0;
  st = newPage(&right);
  if (st != kDbOk) return st;
  uint8_t* r = cache_.fresh(right);
  std::memset(p, 0, kNdxPageSize);
  putLe32(p, static_cast<uint32_t>(m));
  std::memcpy(entry(p, 0), s, static_cast<size_t>(m) * recordSize_);
  putLe32(r, static_cast<uint32_t>(n + 1 - m));
  std::memcpy(entry(r, 0), s + static_cast<size_t>(m) * recordSize_,
              static_cast<size_t>(n + 1 - m) * recordSize_);
  cache_.markDirty(leaf.page);
  cache_.markDirty(right);
  std::array<uint8_t, kNdxMaxKeyLength> sep{};
  std::memcpy(sep.data(), entry(p, m - 1) + 8, kl);
  st =
      insertInParent(path, static_cast<int>(path.size()) - 2, sep.data(), leaf.page, right, append);
  return st;
}

// Stores a new highest key for the subtree under path[level]. A last child has no key in its page,
// so the search goes up to the first page in which the path is not at the last child. If there is
// none, the subtree is at the right edge of the tree and its highest key is stored nowhere.
int NdxIndex::updateSeparator(Path& path, int level, const uint8_t* key) {
  for (int lv = level; lv >= 0; --lv) {
    uint8_t* p = nullptr;
    int st = loadNode(path[lv].page, &p);
    if (st != kDbOk) return st;
    if (path[lv].index < static_cast<int>(getLe32(p))) {
      std::memcpy(entry(p, path[lv].index) + 8, key, header_.keyLength);
      cache_.markDirty(path[lv].page);
      return kDbOk;
    }
  }
  return kDbOk;
}

// Takes the child at path[level] out of its page, after that child has been freed or merged away.
// A page left with one child and no key may not stay like that: the root gives way to its child,
// and another page goes to fixUnderflow().
int NdxIndex::removeChild(Path& path, int level) {
  const int kl = header_.keyLength;
  NdxCursor::Step step = path[level];
  uint8_t* p = nullptr;
  int st = loadNode(step.page, &p);
  if (st != kDbOk) return st;
  InteriorNode node = decodeInterior(p, recordSize_, kl);
  int n = node.count();
  int i = std::clamp(step.index, 0, n);
  if (i < n) {
    // The key at i is the highest of the child that goes, so it goes too, and the other keys stay
    // true.
    node.keys.erase(node.keys.begin() + static_cast<std::ptrdiff_t>(i) * kl,
                    node.keys.begin() + static_cast<std::ptrdiff_t>(i + 1) * kl);
    node.children.erase(node.children.begin() + i);
  } else {
    // The last child goes: the one before it becomes the last, and its highest key is now
    // this page's highest.
    std::array<uint8_t, kNdxMaxKeyLength> newMax{};
    // From children a, b, c with keys k0, k1, taking c out leaves a, b and k0; k1, the highest of
    // b, is passed up as the new highest of this page.
    std::memcpy(newMax.data(), node.keys.data() + static_cast<size_t>(n - 1) * kl, kl);
    node.keys.resize(static_cast<size_t>(n - 1) * kl);
    node.children.pop_back();
    st = updateSeparator(path, level - 1, newMax.data());
    if (st != kDbOk) return st;
  }
  if (node.count() > 0) {
    encodeInterior(node, recordSize_, kl, p);
    cache_.markDirty(step.page);
    return kDbOk;
  }
  if (level == 0) {
    // A root with one child left hands the root over to it; the tree gets one level lower.
    header_.rootPage = node.children[0];
    touchHeader();
    freePage(step.page);
    return kDbOk;
  }
  return fixUnderflow(path, level, node);
}

// path[level] must be below the root, as the neighbour is found through the parent. node is the
// decoded state; its page in the cache still has the old contents.
int NdxIndex::fixUnderflow(Path& path, int level, InteriorNode& node) {
  // node has one child and no key. It takes a child from a neighbour that can spare one,
  // or is merged with a neighbour that cannot, so that every leaf stays at one depth.
  const int kl = header_.keyLength;
  uint32_t nodePage = path[level].page;
  NdxCursor::Step up = path[level - 1];
  uint8_t* pp = nullptr;
  int st = loadNode(up.page, &pp);
  if (st != kDbOk) return st;
  InteriorNode parent = decodeInterior(pp, recordSize_, kl);
  int i = std::clamp(up.index, 0, parent.count());
  // The right neighbour is used when there is one. The last child uses the left one, which exists
  // because a parent has at least one key.
  bool right = i < parent.count();
  uint32_t siblingPage = parent.children[right ? i + 1 : i - 1];
  uint8_t* sp = nullptr;
  st = loadNode(siblingPage, &sp);
  if (st != kDbOk) return st;
  // Neighbours lie at the same depth, so a leaf beside an interior page means that the tree is
  // broken.
  if (isLeaf(sp)) return kDbCorruptIndex;
  InteriorNode sibling = decodeInterior(sp, recordSize_, kl);
  int k = sibling.count();
  auto keyAt = [kl](InteriorNode& x, int j) {
    return x.keys.begin() + static_cast<std::ptrdiff_t>(j) * kl;
  };
  // The separator between the two in the parent: the highest key of the left one.
  int sepIndex = right ? i : i - 1;
  std::vector<uint8_t> sep(keyAt(parent, sepIndex), keyAt(parent, sepIndex) + kl);
  if (k >= 2) {
    if (right) {
      // node has x, the neighbour a, b, c with keys ka, kb, and the parent's key is S. Then node
      // becomes x, a with S between them, the parent takes ka, and the neighbour keeps b, c with
      // kb.
      node.keys = sep;
      node.children.push_back(sibling.children.front());
      std::copy(keyAt(sibling, 0), keyAt(sibling, 1), keyAt(parent, sepIndex));
      sibling.keys.erase(keyAt(sibling, 0), keyAt(sibling, 1));
      sibling.children.erase(sibling.children.begin());
    } else {
      // From the left it runs the other way: the neighbour a, b, c gives c, S parts c from x in
      // node, and kb, now the highest key on the left, goes to the parent.
      node.keys = sep;
      node.children.insert(node.children.begin(), sibling.children.back());
      std::copy(keyAt(sibling, k - 1), keyAt(sibling, k), keyAt(parent, sepIndex));
      sibling.keys.resize(static_cast<size_t>(k - 1) * kl);
      sibling.children.pop_back();
    }
    encodeInterior(node, recordSize_, kl, pageData(nodePage));
    encodeInterior(sibling, recordSize_, kl, sp);
    encodeInterior(parent, recordSize_, kl, pp);
    cache_.markDirty(nodePage);
    cache_.markDirty(siblingPage);
    cache_.markDirty(up.page);
    return kDbOk;
  }
  // Merge into one page of three children; the parent loses the left one's entry.
  InteriorNode merged;
  uint32_t keep = 0;
  uint32_t drop = 0;
  if (right) {
    merged.children = {node.children[0], sibling.children[0], sibling.children[1]};
    merged.keys = sep;
    merged.keys.insert(merged.keys.end(), sibling.keys.begin(), sibling.keys.end());
    // In both cases the page on the right is kept. The one dropped then has a key in the parent,
    // its entry can simply be taken out, and no highest key further up changes.
    keep = siblingPage;
    drop = nodePage;
  } else {
    merged.children = {sibling.children[0], sibling.children[1], node.children[0]};
    merged.keys = sibling.keys;
    merged.keys.insert(merged.keys.end(), sep.begin(), sep.end());
    keep = nodePage;
    drop = siblingPage;
  }
  encodeInterior(merged, recordSize_, kl, keep == siblingPage ? sp : pageData(nodePage));
  cache_.markDirty(keep);
  freePage(drop);
  path[level - 1].index = sepIndex;
  // The parent may now be down to one child itself, so the repair can go on up to the root.
  return removeChild(path, level - 1);
}

// Removes the entry that has both this key and this record number. Leaves that have become thin
// are not merged; a leaf is given up when its last key goes.
int NdxIndex::deleteKey(std::string_view key, uint32_t recordNumber) {
  if (readOnly_) return kDbReadOnly;
  if (key.size() != static_cast<size_t>(header_.keyLength)) return kDbBadKeyLength;
  int st = settleBuild();
  if (st == kDbOk) st = cache_.trim();
  if (st != kDbOk) return st;
  const uint8_t* k = reinterpret_cast<const uint8_t*>(key.data());
  Path path;
  // With upper false the walk starts at the first of the equal keys, and the loop below goes
  // through them, across leaves if need be, until the record number fits or the key changes.
  st = descend(k, key.size(), false, &path);
  if (st == kDbOk) st = normalizeForward(&path);
  // About as many entries as all pages together could hold, so a walk that goes on longer is not
  // in a sound tree.
  int64_t budget = static_cast<int64_t>(header_.pageCount) * leafCapacity_ + 16;
  uint8_t* p = nullptr;
  for (;;) {
    if (st == kDbEndOfIndex) return kDbKeyNotFound;
    if (st != kDbOk) return st;
    if (--budget < 0) return kDbCorruptIndex;
    loadNode(path.back().page, &p);
    const uint8_t* e = entry(p, path.back().index);
    if (std::memcmp(e + 8, k, key.size()) != 0) return kDbKeyNotFound;
    if (getLe32(e + 4) == recordNumber) break;
    ++path.back().index;
    st = normalizeForward(&path);
  }
  // Raised here and not earlier, so a key that is not found leaves the cursors as they are.
  ++generation_;
  changed_ = true;
  NdxCursor::Step leaf = path.back();
  int n = static_cast<int>(getLe32(p));
  int j = leaf.index;
  std::memmove(entry(p, j), entry(p, j + 1), static_cast<size_t>(n - 1 - j) * recordSize_);
  std::memset(entry(p, n - 1), 0, recordSize_);
  putLe32(p, static_cast<uint32_t>(n - 1));
  cache_.markDirty(leaf.page);
  int level = static_cast<int>(path.size()) - 2;
  // The root leaf has no parent and stays in the tree even when it is empty.
  if (n - 1 == 0 && level >= 0) {
    freePage(leaf.page);
    st = removeChild(path, level);
  } else if (j == n - 1 && n - 1 > 0 && level >= 0) {
    st = updateSeparator(path, level, entry(p, n - 2) + 8);
  }
  return finishChange(st);
}

}  // namespace vlm::dbase
