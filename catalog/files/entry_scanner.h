// Reads the entries file a large block at a time for the walks that examine many entries,
// and hands out each record's bytes in place. The memory held is one block, whatever the
// size of the catalog. A walk that jumps about the file (along the sort chain) is read a
// small block at a time, so that each jump reads little more than the entry it wants.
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
  void forget() { blockFirst_ = -1; }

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
};

}  // namespace vlm

#endif  // VLM_CATALOG_FILES_ENTRY_SCANNER_H_
