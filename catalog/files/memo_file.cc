/*
 * Splits a memo record into its lines and joins them again through the record file's buffer. A
 * write fills the full 1420 bytes, so nothing from an earlier read remains in the record.
 */
#include "catalog/files/memo_file.h"

#include "frame/text/byte_fields.h"

namespace vlm {

void MemoFile::open(const std::string& hostPath) { file_.open(hostPath, kMemoRecordLength); }

MemoLines MemoFile::read(int32_t n) {
  file_.read(n);
  MemoLines lines;
  for (int i = 1; i <= kMemoLines; ++i) {
    lines[static_cast<size_t>(i)] =
        getText(file_.buffer(), static_cast<size_t>((i - 1) * kMemoLineWidth), kMemoLineWidth);
  }
  return lines;
}

void MemoFile::write(int32_t n, const MemoLines& lines) {
  for (int i = 1; i <= kMemoLines; ++i) {
    putText(file_.buffer(), static_cast<size_t>((i - 1) * kMemoLineWidth), kMemoLineWidth,
            lines[static_cast<size_t>(i)]);
  }
  file_.write(n);
}

}  // namespace vlm
