// A cache of 512-byte index pages over one host file. Pages stay in memory once read; when
// more than the capacity are held, the least recently used ones are dropped (changed ones
// are written first) at the next trim(). Pointers from get() stay valid until trim() or
// clear(), so one index operation can hold a whole path of pages.
#ifndef VLM_INDEX_DBASE_PAGE_CACHE_H_
#define VLM_INDEX_DBASE_PAGE_CACHE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "index/dbase/ndx_layout.h"
#include "platform/binary_file.h"

namespace vlm::dbase {

class PageCache {
 public:
  static constexpr size_t kDefaultCapacity = 16384;  // 8 MB of pages
  static constexpr uint32_t kReadAheadPages = 16;

  // Starts over on a file; the capacity set before stays.
  void attach(platform::BinaryFile* file);
  void setCapacity(size_t capacity) { capacity_ = capacity < 64 ? 64 : capacity; }
  // For a file being built from its start on: the pages written out go on to the disk as
  // they are written, so the flush that ends the build is short.
  void setWriteBack(bool on) { writeBack_ = on; }
  // A page not held is read together with up to pages - 1 of the pages after it that are
  // not held either, in one read (1: each page on its own). Only for a file whose pages
  // change through this cache alone.
  void setReadAhead(uint32_t pages) { readAhead_ = pages < 1 ? 1 : pages; }

  // The page, read from the file when not held. Returns a kit status: a page that lies
  // wholly or partly beyond the end of the file is kDbCorruptIndex. *checked tells whether
  // the page was marked checked since it was read (see markChecked).
  int get(uint32_t page, uint8_t** data, bool* checked = nullptr);
  // A page filled with zeros that is not read from the file (a new or reused page).
  uint8_t* fresh(uint32_t page);
  void markDirty(uint32_t page);
  // Notes that the page's contents were found sound, so they need not be checked again
  // while it stays in memory.
  void markChecked(uint32_t page);
  // Writes every changed page to the file.
  int writeDirty();
  // Writes the changed pages from page `first` on (those a change adds at the file's end).
  int writeDirtyFrom(uint32_t first);
  // Drops pages down to the capacity. Returns a kit status from writing changed pages.
  int trim();
  void clear();
  size_t held() const { return held_; }

 private:
  struct Frame {
    uint8_t data[kNdxPageSize];
    uint64_t lastUse = 0;
    bool dirty = false;
    bool checked = false;
  };
  // Pages are held in chunks of neighbouring page numbers; a chunk exists only while it
  // holds a page, so the table grows with the pages held, not with the size of the file.
  static constexpr uint32_t kChunkShift = 10;
  static constexpr uint32_t kChunkPages = 1u << kChunkShift;
  struct Chunk {
    std::unique_ptr<Frame> slots[kChunkPages];
    uint32_t used = 0;
  };
  Frame* find(uint32_t page) const {
    const size_t c = page >> kChunkShift;
    if (c >= chunks_.size() || !chunks_[c]) return nullptr;
    return chunks_[c]->slots[page & (kChunkPages - 1)].get();
  }
  Frame* make(uint32_t page);
  // Takes the frame of a held page out of the table.
  std::unique_ptr<Frame> take(uint32_t page);
  int writeFrame(uint32_t page, Frame* frame);
  // Writes the changed ones among pages (in rising order), neighbours in one write.
  int writePages(const std::vector<uint32_t>& pages);

  platform::BinaryFile* file_ = nullptr;
  size_t capacity_ = kDefaultCapacity;
  bool writeBack_ = false;
  uint32_t readAhead_ = 1;
  std::vector<uint8_t> run_;  // the pages of one read
  uint64_t clock_ = 0;
  size_t held_ = 0;
  std::vector<std::unique_ptr<Chunk>> chunks_;  // by page number >> kChunkShift
  std::vector<uint32_t> dirty_;
  std::vector<std::unique_ptr<Frame>> spare_;  // frames dropped by trim, for reuse
};

}  // namespace vlm::dbase

#endif  // VLM_INDEX_DBASE_PAGE_CACHE_H_
