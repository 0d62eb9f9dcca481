/*
 * Decodes an entries file held in memory: the header gives the record length and line lengths, and
 * the layout built from them decodes each record behind it.
 */
#include "tests/support/entries_read_back.h"

#include "catalog/files/entries_header.h"

namespace vlm {

EntriesReadBack readEntries(const std::string& bytes) {
  EntriesReadBack b;
  RecordBuffer all(bytes.begin(), bytes.end());
  // A short or empty file is padded with zero bytes to a whole header.
  if (all.size() < static_cast<size_t>(kHeaderSize)) all.resize(kHeaderSize, 0);
  const EntriesHeader header = decodeHeader(all);
  b.count = header.entryCount;
  b.recordLength = header.recordLength;
  CatalogDescription layout;
  for (int i = 1; i <= kLineCount; ++i) {
    int w = header.lineLength[static_cast<size_t>(i)];
    b.length[static_cast<size_t>(i)] = w < 1 || w > kMaxLineLength ? 0 : w;
    layout.lineLength[static_cast<size_t>(i)] = b.length[static_cast<size_t>(i)];
  }
  // A record length of 0 would also keep the loop below from ending.
  if (b.recordLength < kProvisionalRecordLength) return b;
  layout.recordLength = b.recordLength;
  layout.lineLength[0] = 4;
  layout.lineLength[kNextField] = 4;
  layout.lineLength[kPreviousField] = 4;
  layout.lineLength[kMemoField] = 4;
  const auto length = static_cast<size_t>(b.recordLength);
  // Record 0 is the header; a partial last record is dropped.
  for (size_t n = 1; (n + 1) * length <= bytes.size(); ++n) {
    RecordBuffer r(all.begin() + static_cast<std::ptrdiff_t>(n * length),
                   all.begin() + static_cast<std::ptrdiff_t>((n + 1) * length));
    b.entries.push_back(decodeEntry(r, layout));
  }
  return b;
}

}  // namespace vlm
