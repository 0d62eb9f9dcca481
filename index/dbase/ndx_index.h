// One dBase III index file (.NDX): a B-tree of character keys with record numbers.
// Equal keys keep the order in which they were added. Every call returns a kit status.
#ifndef VLM_INDEX_DBASE_NDX_INDEX_H_
#define VLM_INDEX_DBASE_NDX_INDEX_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "index/dbase/ndx_layout.h"
#include "index/dbase/page_cache.h"
#include "platform/binary_file.h"

namespace vlm::dbase {

struct InteriorNode;

// A position in an index. A cursor that has not been placed, or whose index has changed
// since it was placed, is "reset": the next move forwards gives the first key and the next
// move backwards the last.
struct NdxCursor {
  enum class State { kReset, kAt, kBeforeFirst, kAfterLast };
  struct Step {
    uint32_t page;
    int index;  // entry in a leaf, child in an interior page
  };
  State state = State::kReset;
  uint64_t generation = 0;
  std::vector<Step> path;
};

class NdxIndex {
 public:
  enum class WriteMode {
    kAtOnce,   // every changed page is written before a call returns
    kAtClose,  // pages are written at close; the file is built beside the old one and
               // replaces it only when complete
  };

  NdxIndex();
  NdxIndex(const NdxIndex&) = delete;
  NdxIndex& operator=(const NdxIndex&) = delete;
  ~NdxIndex();

  // Makes an empty index at hostPath (any file of that name is replaced).
  int create(const std::string& hostPath, std::string_view expression, int keyLength,
             WriteMode mode);
  // Opens an existing index; changes are written at once. A file that cannot be written
  // is opened for reading, and changes then give kDbReadOnly.
  int open(const std::string& hostPath);
  // Writes what is left and closes; an index built beside the old one then replaces it.
  // The object can be reused afterwards.
  int close();
  // Closes without putting an index being built beside the old one in its place: the file
  // built so far is removed and the old one stays. An index written at once is closed as
  // by close(). The destructor does this, so only a close() puts a built index in place.
  void abandon();
  bool isDeferredBuild() const { return mode_ == WriteMode::kAtClose && file_.isOpen(); }
  bool isOpen() const { return file_.isOpen(); }

  const NdxHeader& header() const { return header_; }
  int keyLength() const { return header_.keyLength; }
  const std::string& hostPath() const { return hostPath_; }
  // Changes with every key added or deleted; cursors placed before a change are reset.
  uint64_t generation() const { return generation_; }
  void setCacheCapacity(size_t pages) { cache_.setCapacity(pages); }
  // Pages held in memory now.
  size_t cachedPages() const { return cache_.held(); }
  // Writes the changed pages and lets all of them go; an index built beside the old one
  // keeps them until its close. Returns a kit status.
  int releaseCache();

  // key must be exactly the key length; recordNumber >= 1.
  int addKey(std::string_view key, uint32_t recordNumber);
  int deleteKey(std::string_view key, uint32_t recordNumber);
  // Adds count keys, laid end to end in keys, with their record numbers, as that many
  // addKey calls would; changed pages are written once, at the end. *added receives how
  // many were added before any failure. An index built beside the old one takes keys that
  // come in key order from its first on straight into its pages, from the bottom up: each
  // page is written once, when full, in large writes, and the file is the one the same
  // addKey calls would make.
  int addKeys(std::string_view keys, const uint32_t* recordNumbers, size_t count, size_t* added);

  int first(NdxCursor* cursor);
  int last(NdxCursor* cursor);
  int next(NdxCursor* cursor);
  int previous(NdxCursor* cursor);
  // The first key whose leading prefix.size() bytes are >= prefix (a prefix longer than
  // the key length is cut to it).
  int seek(std::string_view prefix, NdxCursor* cursor);
  // The key and record number under a cursor that is placed on a key.
  int current(const NdxCursor& cursor, std::string* key, uint32_t* recordNumber);
  // Appends the record numbers of up to count keys from the cursor's on (its own first),
  // forwards or backwards, as that many moves would give them, without moving the cursor:
  // each leaf page is read once and no key is copied. None when the cursor stands on no key.
  int peek(const NdxCursor& cursor, size_t count, bool backwards, std::vector<uint32_t>* records);
  // Moves count keys on (count >= 1), forwards or backwards: the same as that many next()
  // or previous() calls, but in one step per leaf page passed.
  int skip(NdxCursor* cursor, size_t count, bool backwards);

 private:
  using Path = std::vector<NdxCursor::Step>;
  static constexpr int kFromRight = -0x7fffffff;

  // The bottom-up build of an index built beside the old one (see addKeys).
  struct Build;
  int buildAppend(const uint8_t* key, uint32_t recordNumber);
  int buildPromote(size_t level, const uint8_t* sep, uint32_t left, uint32_t right);
  int buildPut(uint32_t page, const uint8_t* data);
  int buildFlushWindow();
  // Hands the pages of a bottom-up build to the cache, so that every other operation finds
  // the index as addKey calls would have left it. Returns a kit status.
  int settleBuild();

  int loadNode(uint32_t page, uint8_t** data);
  int insertKey(const uint8_t* key, uint32_t recordNumber);
  bool isLeaf(const uint8_t* p) const;
  uint8_t* entry(uint8_t* p, int i) const { return p + 4 + i * recordSize_; }
  const uint8_t* entry(const uint8_t* p, int i) const { return p + 4 + i * recordSize_; }
  uint8_t* keyOf(uint8_t* p, int i) const { return entry(p, i) + 8; }
  int compareKey(const uint8_t* p, int i, const uint8_t* key, size_t n) const;

  int normalizeForward(Path* path);
  int normalizeBackward(Path* path);
  int descend(const uint8_t* key, size_t n, bool upper, Path* path);

  int newPage(uint32_t* page);
  void freePage(uint32_t page);
  int insertInParent(Path& path, int level, const uint8_t* sep, uint32_t left, uint32_t right,
                     bool append);
  int removeChild(Path& path, int level);
  int fixUnderflow(Path& path, int level, InteriorNode& node);
  uint8_t* pageData(uint32_t page) {
    uint8_t* p = nullptr;
    cache_.get(page, &p);
    return p;
  }
  int updateSeparator(Path& path, int level, const uint8_t* key);
  void touchHeader() { headerDirty_ = true; }
  int finishChange(int status);
  // Forgets every page held and reads the header again from the file.
  int rereadHeader();
  int writeHeader();
  void placeCursor(NdxCursor* cursor, int status, NdxCursor::State endState);

  platform::BinaryFile file_;
  PageCache cache_;
  NdxHeader header_;
  std::string hostPath_;
  std::string tmpPath_;  // the file being built, for kAtClose
  WriteMode mode_ = WriteMode::kAtOnce;
  bool readOnly_ = false;
  bool headerDirty_ = false;
  bool changed_ = false;
  int recordSize_ = 0;
  int leafCapacity_ = 0;
  int interiorCapacity_ = 0;  // keys; one pointer more than that
  uint64_t generation_ = 1;
  std::vector<uint32_t> freePages_;
  std::unique_ptr<Build> build_;
  std::vector<uint8_t> scratch_;
  Path path_;  // reused by insertKey
  // The generation at which path_ led to the end of the rightmost leaf (0: it does not).
  uint64_t rightEdgeGeneration_ = 0;
};

}  // namespace vlm::dbase

#endif  // VLM_INDEX_DBASE_NDX_INDEX_H_
