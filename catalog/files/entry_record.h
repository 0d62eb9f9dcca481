// An entry record of <catalog>.DAT and its decoded form.
//
// Layout of record n + 1 (entry n), fields packed without gaps:
//   status              single
//   line 1 .. line 21   text(lineLength[n]); absent lines (length 0) take no bytes
//   next                single: the next entry of the sort chain (the last holds its own)
//   previous            single: the previous entry of the sort chain
//   memo                single: n >= 1 memo record n; 0 none; -n detached, record n kept
//   (rest up to L)      not used
// A field that runs past the end of a record shorter than its layout reads as zeros
// (spaces for text) and is not written.
#ifndef VLM_CATALOG_FILES_ENTRY_RECORD_H_
#define VLM_CATALOG_FILES_ENTRY_RECORD_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/files/catalog_description.h"
#include "frame/text/byte_fields.h"

namespace vlm {

// Whether an entry is deleted. The entry screen, the searches and the memo editor read the
// status rounded to the nearest whole number, and 9 is deleted. Eliminating deleted entries
// removes only the status the delete key writes, exactly 9: its MBF bytes at the start of a
// record are 00 00 10 84, and an entry whose status is damaged is kept.
bool statusReadsDeleted(double status);
bool recordIsExactlyDeleted(const uint8_t* record);

struct Entry {
  double status = 0;  // as stored; see statusCode()
  // [1..21], each exactly lineLength[n] characters (empty for an absent line).
  std::array<std::string, kLineCount + 1> line{};
  int32_t next = 0;
  int32_t previous = 0;
  int32_t memo = 0;

  // The status read as the nearest whole number (2 active, 9 deleted, 1..10 shown as an
  // entry, anything else "no information").
  int statusCode() const;
  bool isDeleted() const { return statusReadsDeleted(status); }
};

// Decodes every field of an entry record.
Entry decodeEntry(const RecordBuffer& record, const CatalogDescription& catalog);
// Writes every field of the entry into the record; bytes beyond the memo field keep what
// the buffer held. Texts are padded or truncated to their line's length.
void encodeEntry(const Entry& entry, const CatalogDescription& catalog, RecordBuffer& record);

// Single fields, for writers that change one field and keep the rest of the buffer.
std::string entryLine(const RecordBuffer& record, const CatalogDescription& catalog, int line);
void setEntryLine(RecordBuffer& record, const CatalogDescription& catalog, int line,
                  std::string_view text);
// field: 0 status, kNextField, kPreviousField, kMemoField.
double entryNumber(const RecordBuffer& record, const CatalogDescription& catalog, int field);
void setEntryNumber(RecordBuffer& record, const CatalogDescription& catalog, int field,
                    double value);

}  // namespace vlm

#endif  // VLM_CATALOG_FILES_ENTRY_RECORD_H_
