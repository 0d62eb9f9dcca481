// The open catalog: its format file and entries file, each with its one record buffer.
//
// Both files stay open from readCatalog until the catalog is changed or the program ends.
// A read replaces the whole record buffer and a write writes the whole buffer, so fields a
// writer did not set keep what the last read left there. A record that lies beyond the end
// of a file reads as zeros; writing one extends the file. Host file failures raise a Fault
// (platform/fault.h) for the program-wide error trap.
#ifndef VLM_CATALOG_FILES_OPEN_CATALOG_H_
#define VLM_CATALOG_FILES_OPEN_CATALOG_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/files/catalog_description.h"
#include "catalog/files/chain_record.h"
#include "catalog/files/entry_record.h"
#include "frame/text/byte_fields.h"
#include "platform/dos_files.h"
#include "platform/record_file.h"

namespace vlm {

class OpenCatalog {
 public:
  // Reads a catalog into `catalog` and leaves both files open (host paths; files that do
  // not exist are created empty, and an empty catalog reads as one without a format).
  // Every stored value is checked and out-of-range ones replaced:
  //   - line codes: the twelfth and later code-3 lines read as code 2; titles of lines with
  //     a code of 1 or less read "NOT SET       "; lineTitle[22] is "ENTRY NUMBER  ";
  //   - entries header: L above 1361 reads 1361 (and L below 1 the provisional 54); line
  //     lengths outside 1..64 read 0; a negative count reads 0, a count above 9,999,999
  //     reads 9,999,999; currentEntry = entryCount + 1;
  //   - report format name "STANDARD" unless record 22 is marked set and its first
  //     character is 33..154; page length outside 4..500 reads 60; lock top line "OFF" for
  //     0, "NO SPACE" for 2, else "ON"; case and sort flags 1 only when stored as 1;
  //   - chain: on when 0.8 < flag < 1.2; last and first outside 0.7..9,999,999 read 1.
  // Nothing is written to either file.
  void readCatalog(const std::string& formatHostPath, const std::string& dataHostPath,
                   CatalogDescription& catalog);
  void close();
  bool isOpen() const { return entries_.isOpen() && format_.isOpen(); }

  // The layout the entries are read with (a copy of the description readCatalog built).
  const CatalogDescription& layout() const { return layout_; }

  // --- Entries file ---
  // Reads record n + 1 into the entry buffer and returns it decoded.
  Entry readEntry(int32_t n);
  // Writes the entry buffer as record n + 1.
  void writeEntry(int32_t n);
  RecordBuffer& entryBuffer() { return entries_.buffer(); }
  // The entry buffer decoded / every field of an entry put into it (other bytes kept).
  Entry entry() const { return decodeEntry(entries_.buffer(), layout_); }
  void setEntry(const Entry& e) { encodeEntry(e, layout_, entries_.buffer()); }
  // Reads record 1, stores count into its first 4 bytes and writes it back.
  void writeEntryCount(int32_t count);

  // --- Format file ---
  void readFormatRecord(int n);
  void writeFormatRecord(int n);
  RecordBuffer& formatBuffer() { return format_.buffer(); }

  // --- Memo numbers (format record 25) ---
  // The next free memo record; a stored value below 1 reads 1.
  int32_t readMemoCounter();
  // Stores the counter (the single followed by 10 spaces).
  void writeMemoCounter(int32_t next);
  // After a memo was written into record `used`: when that is the counter's record the
  // counter moves on by 1. Returns the counter.
  int32_t advanceMemoCounter(int32_t used);

  // --- The sort chain (format record 26, chain_record.h) ---
  // The record as stored, through the format buffer.
  ChainRecord readChainRecord();
  // Writes the flag, last and first entry; the rest of the record is kept.
  void writeChainRecord(const ChainRecord& chain);
  // Writes the last and first entry; the flag and the rest of the record are kept.
  void writeChainEnds(int32_t last, int32_t first);

  platform::RecordFile& formatFile() { return format_; }
  platform::RecordFile& entriesFile() { return entries_; }
  const platform::RecordFile& entriesFile() const { return entries_; }

 private:
  platform::RecordFile format_;
  platform::RecordFile entries_;
  CatalogDescription layout_;
};

// readCatalog on DOS file names (formatFileName, dataFileName), resolved through the drive
// mapping.
void readCatalog(OpenCatalog& files, const platform::DosFiles& dos, std::string_view formatFileName,
                 std::string_view dataFileName, CatalogDescription& catalog);

}  // namespace vlm

#endif  // VLM_CATALOG_FILES_OPEN_CATALOG_H_
