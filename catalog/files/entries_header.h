// Record 1 of the entries file <catalog>.DAT, the header. Only its first 52 bytes mean
// anything:
//   0    single       number of entries (the highest entry number in use)
//   4    21 x int16   length of lines 1..21 (below 1 or above 64: the line is absent)
//   46   int16        record length L of the file (the format set-up writes the sum of the
//                     line lengths + 17, at least 54)
//   48   4 bytes      not used
#ifndef VLM_CATALOG_FILES_ENTRIES_HEADER_H_
#define VLM_CATALOG_FILES_ENTRIES_HEADER_H_

#include <array>

#include "catalog/files/catalog_description.h"
#include "frame/text/byte_fields.h"

namespace vlm {

inline constexpr int kHeaderCountOffset = 0;
inline constexpr int kHeaderLengthsOffset = 4;
inline constexpr int kHeaderRecordLengthOffset = 46;

// The header as stored, without validation.
struct EntriesHeader {
  double entryCount = 0;
  std::array<int, kLineCount + 1> lineLength{};  // [1..21]
  int recordLength = 0;
};

EntriesHeader decodeHeader(const RecordBuffer& record);
// Writes the count, the 21 lengths and L; the other bytes of the record are kept.
void encodeHeader(const EntriesHeader& header, RecordBuffer& record);

// The record length the format set-up gives a catalog with these line lengths [1..21].
int recordLengthFor(const std::array<int, kLineCount + 1>& lineLength);

}  // namespace vlm

#endif  // VLM_CATALOG_FILES_ENTRIES_HEADER_H_
