/*
 * Translates the entries file's header between its packed bytes and an EntriesHeader, and derives
 * the record length from the line lengths. Values pass through unchecked, so a reader has to
 * validate them.
 */
#include "catalog/files/entries_header.h"

#include "frame/text/mbf_single.h"

namespace vlm {

EntriesHeader decodeHeader(const RecordBuffer& record) {
  EntriesHeader h;
  h.entryCount = getSingle(record, kHeaderCountOffset);
  for (int i = 1; i <= kLineCount; ++i) {
    h.lineLength[static_cast<size_t>(i)] =
        getInt16(record, static_cast<size_t>(kHeaderLengthsOffset + 2 * (i - 1)));
  }
  h.recordLength = getInt16(record, kHeaderRecordLengthOffset);
  return h;
}

void encodeHeader(const EntriesHeader& header, RecordBuffer& record) {
  putSingle(record, kHeaderCountOffset, header.entryCount);
  for (int i = 1; i <= kLineCount; ++i) {
    putInt16(record, static_cast<size_t>(kHeaderLengthsOffset + 2 * (i - 1)),
             header.lineLength[static_cast<size_t>(i)]);
  }
  putInt16(record, kHeaderRecordLengthOffset, header.recordLength);
}

int recordLengthFor(const std::array<int, kLineCount + 1>& lineLength) {
  int sum = 0;
  for (int i = 1; i <= kLineCount; ++i) sum += lineLength[static_cast<size_t>(i)];
  // Lines of 30 and 12 characters give 42 + 17 = 59; lines of 30 and 4 give 51, which is raised to
  // 54.
  int length = sum + 17;
  return length < kProvisionalRecordLength ? kProvisionalRecordLength : length;
}

}  // namespace vlm
