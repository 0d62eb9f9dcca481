/*
 * Translates between the bytes of an entry record and its fields, using the widths in the catalog
 * description. No positions are stored: a field begins where the widths before it end, so one
 * wrong width shifts all the later fields, the links and memo number included. The description
 * must therefore be that of the file the record belongs to.
 */
#include "catalog/files/entry_record.h"

#include <cmath>
#include <cstring>

#include "frame/text/mbf_single.h"

namespace vlm {

int entryFieldOffset(const CatalogDescription& catalog, int field) {
  int offset = 0;
  for (int i = 0; i < field && i < static_cast<int>(catalog.lineLength.size()); ++i) {
    offset += catalog.lineLength[static_cast<size_t>(i)];
  }
  return offset;
}

bool isIndexedLine(const CatalogDescription& catalog, int line) {
  if (line < 1 || line > kLineCount) return false;
  int code = catalog.lineCode[static_cast<size_t>(line)];
  int length = catalog.lineLength[static_cast<size_t>(line)];
  return (code == kCodeIndexedText || code == kCodeIndexedValue) && length >= 1 &&
         length <= kMaxLineLength;
}

int Entry::statusCode() const { return wholeNumber(status); }

bool statusReadsDeleted(double status) { return wholeNumber(status) == kStatusDeleted; }

// Compares the stored bytes themselves, so it is stricter than statusReadsDeleted, which also
// takes a status that only becomes 9 as a whole number. The record must hold at least 4 bytes.
bool recordIsExactlyDeleted(const uint8_t* record) {
  static const uint8_t kNine[4] = {0, 0, 0x10, 0x84};
  return std::memcmp(record, kNine, 4) == 0;
}

std::string entryLine(const RecordBuffer& record, const CatalogDescription& catalog, int line) {
  if (line < 1 || line > kLineCount) return {};
  auto width = static_cast<size_t>(catalog.lineLength[static_cast<size_t>(line)]);
  return getText(record, static_cast<size_t>(entryFieldOffset(catalog, line)), width);
}

void setEntryLine(RecordBuffer& record, const CatalogDescription& catalog, int line,
                  std::string_view text) {
  if (line < 1 || line > kLineCount) return;
  auto width = static_cast<size_t>(catalog.lineLength[static_cast<size_t>(line)]);
  putText(record, static_cast<size_t>(entryFieldOffset(catalog, line)), width, text);
}

// For the 4-byte number fields, 0 and 22 to 24. The field is not checked as lines are: a line's
// number here would read its text as a single.
double entryNumber(const RecordBuffer& record, const CatalogDescription& catalog, int field) {
  return getSingle(record, static_cast<size_t>(entryFieldOffset(catalog, field)));
}

void setEntryNumber(RecordBuffer& record, const CatalogDescription& catalog, int field,
                    double value) {
  putSingle(record, static_cast<size_t>(entryFieldOffset(catalog, field)), value);
}

Entry decodeEntry(const RecordBuffer& record, const CatalogDescription& catalog) {
  Entry e;
  e.status = entryNumber(record, catalog, 0);
  int offset = 0;  // where line n begins: the widths of the fields before it
  for (int n = 1; n <= kLineCount; ++n) {
    offset += catalog.lineLength[static_cast<size_t>(n - 1)];
    auto width = static_cast<size_t>(catalog.lineLength[static_cast<size_t>(n)]);
    e.line[static_cast<size_t>(n)] = getText(record, static_cast<size_t>(offset), width);
  }
  e.next = wholeNumber(entryNumber(record, catalog, kNextField));
  e.previous = wholeNumber(entryNumber(record, catalog, kPreviousField));
  e.memo = wholeNumber(entryNumber(record, catalog, kMemoField));
  return e;
}

// Bytes after the last field are not set: line lengths adding up to 24 fill 24 + 17 = 41 bytes,
// and in a 54-byte record the other 13 keep what the buffer held.
void encodeEntry(const Entry& entry, const CatalogDescription& catalog, RecordBuffer& record) {
  setEntryNumber(record, catalog, 0, entry.status);
  for (int n = 1; n <= kLineCount; ++n) {
    setEntryLine(record, catalog, n, entry.line[static_cast<size_t>(n)]);
  }
  setEntryNumber(record, catalog, kNextField, entry.next);
  setEntryNumber(record, catalog, kPreviousField, entry.previous);
  setEntryNumber(record, catalog, kMemoField, entry.memo);
}

}  // namespace vlm
