// The memo file <catalog>.MEM: records of 1420 bytes, each one memo of 20 lines of text(71).
// Memo record numbers start at 1 and are handed out by the counter in format record 25
// (OpenCatalog::readMemoCounter). Host failures raise a Fault.
#ifndef VLM_CATALOG_FILES_MEMO_FILE_H_
#define VLM_CATALOG_FILES_MEMO_FILE_H_

#include <array>
#include <cstdint>
#include <string>

#include "platform/record_file.h"

namespace vlm {

inline constexpr int kMemoLines = 20;
inline constexpr int kMemoLineWidth = 71;
inline constexpr int kMemoRecordLength = kMemoLines * kMemoLineWidth;  // 1420

// [1..20], each exactly 71 characters when read.
using MemoLines = std::array<std::string, kMemoLines + 1>;

class MemoFile {
 public:
  // Opens (creating when missing) the memo file at a host path.
  void open(const std::string& hostPath);
  void close() { file_.close(); }
  bool isOpen() const { return file_.isOpen(); }
  // Whole or partial records in the file.
  int64_t recordCount() const { return file_.recordCount(); }

  // Memo record n; a record never written reads as 20 lines of zero bytes.
  MemoLines read(int32_t n);
  // Writes the 20 lines (each padded or cut to 71 characters) as record n.
  void write(int32_t n, const MemoLines& lines);
  // Puts what was written on the disk.
  void flush() { file_.flush(); }
  // The file's size, and cutting it back to one (a record that did not fit taken back).
  int64_t byteSize() const { return file_.byteSize(); }
  platform::Status truncate(int64_t bytes) { return file_.truncate(bytes); }

 private:
  platform::RecordFile file_;
};

}  // namespace vlm

#endif  // VLM_CATALOG_FILES_MEMO_FILE_H_
