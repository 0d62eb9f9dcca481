// Reads the entries file a large block at a time for the walks that examine many entries,
// and hands out each record's bytes in place. The memory held is one block, whatever the
// size of the catalog. A walk that jumps about the file (along the sort chain) is read a
// small block at a time, so that each jump reads little more than the entry it wants; one
// that follows the links the records hold (the sort chain) takes the entries they lead to,
// many at once, from a view of the file.
#ifndef VLM_CATALOG_FILES_ENTRY_SCANNER_H_
#define VLM_CATALOG_FILES_ENTRY_SCANNER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/binary_file.h"

namespace vlm {

class EntryScanner {
 public:
  static constexpr size_t kBlockBytes = 512 * 1024;
  // What a jump reads: an entry that is not next to the block held.
  static constexpr size_t kJumpBytes = 4 * 1024;

  // Opens the entries file (a host path) for reading records of recordLength bytes.
  platform::Status open(const std::string& hostPath, int recordLength);
  bool isOpen() const { return file_.isOpen(); }
  const std::string& path() const { return path_; }
  void close();

  // The bytes of entry n (record n + 1), recordLength() of them; a record beyond the end
  // of the file reads as zeros. Entries near the last one asked for come from the same
  // block, in either direction; the entry next to either end of the block held brings a
  // large block, any other a small one. Raises a Fault when the host read fails.
  const uint8_t* entry(int32_t n);
  size_t recordLength() const { return recordLength_; }

  // Drops the block, so that records written since are read afresh.
  void forget() {
    blockFirst_ = -1;
    linkedCount_ = 0;
  }

  // For a walk along the links the records hold: the single at linkOffset of a record is
  // the number of the entry that comes after it. While it is set, an entry that is not the
  // next one of those held brings with it the entries the links lead to from it, one after
  // another, up to kLinkedRecords of them (to a link of 0 or less, or to itself), copied from
  // a view of the file mapped for the walk; asked for in that order, they come from memory.
  // A file cut short under the view ends the copy, and the entries are read one by one
  // instead. An offset of -1 (or one past the record) ends it and gives the view back.
  static constexpr size_t kLinkedRecords = 1024;
  void followLinks(int linkOffset);

 private:
  platform::BinaryFile file_;
  std::string path_;
  size_t recordLength_ = 0;
  size_t recordsPerBlock_ = 1;
  size_t recordsPerJump_ = 1;
  int64_t blockFirst_ = -1;   // the first record index (from 0) held in block_
  int64_t blockRecords_ = 0;  // how many records from there it holds
  std::vector<uint8_t> block_;
  std::vector<uint8_t> zeros_;
  // Fills linked_ with entry n and the entries its links lead to.
  void takeLinked(int32_t n);
  int linkOffset_ = -1;
  platform::FileView view_;
  std::vector<int32_t> linkedNumbers_;  // the entries held in linked_, in the links' order
  std::vector<uint8_t> linked_;
  size_t linkedCount_ = 0;
  size_t linkedNext_ = 0;  // the one asked for next, if the walk keeps to the links
};

}  // namespace vlm

#endif  // VLM_CATALOG_FILES_ENTRY_SCANNER_H_
