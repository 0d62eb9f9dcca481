// The files side of the catalog copy and the dBase import: what a catalog's format and
// entries header say, a new target catalog made with a source's format, and entries
// appended behind a target's last entry.
//
// A catalog's files are the ones catalogFileNames gives for its name, the files the program
// opens for that name. Nothing is left half-written under a name the user opens. A new
// target is built under work names beside its own files (<target>.SE$ and <target>.DA$) and
// renamed into place only when complete; entries appended to an existing target go behind its
// counted entries and are flushed to disk before the header's count is raised, so that at any
// moment the target holds its old entries and a count that covers whole records only.
#ifndef VLM_UTILITIES_COPY_ENTRIES_H_
#define VLM_UTILITIES_COPY_ENTRIES_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "catalog/files/catalog_description.h"
#include "platform/binary_file.h"
#include "platform/dos_files.h"
#include "utilities/entry_adjust.h"

namespace vlm::utilities {

// The work file a new target's file is built under, beside it: the file's name with the last
// character of its extension replaced by "$" (BOOKS.SET gives BOOKS.SE$).
std::string workFileName(std::string_view fileName);

// One side of the copy screen: a catalog as its format file and entries header give it.
struct CatalogSide {
  std::string name;                                 // the catalog name, no extension
  std::array<std::string, kLineCount + 1> title{};  // [1..21], 14 characters
  LineLengths length{};                             // [1..21]; outside 1..64 read as 0
  int storedRecordLength = 0;                       // L as the header holds it
  int recordLength = kProvisionalRecordLength;      // L the entries are read with
  int32_t count = 0;                                // entries, 0..9,999,999
};

// Reads a catalog's titles (lines whose code is 0 or 1 read "NOT SET       ") and its
// entries header. Files that do not exist read as empty; nothing is created or written.
CatalogSide readCatalogSide(const platform::DosFiles& files, std::string_view name);

// The entries of a side that its entries file holds, whole or cut short: the count, or
// less when the count runs past the end of the file.
int32_t entriesPresent(const platform::DosFiles& files, const CatalogSide& side);

// A target whose stored record length lies outside 54..1361 has no valid header: it is made
// anew with the source's format.
bool hasValidHeader(const CatalogSide& target);

// Makes the work files of a new target: the format file with records 1 to 21 holding the
// given titles and line code 2 (its other records kept from <target>.SET, when there is
// one), and the entries file with a header holding the lengths (above 64 taken as 64) and
// the record length 17 + their sum, at least 54; the entry count and any further bytes are
// kept from <target>.DAT. Returns the target as its work files describe it; the entry count
// is limited to the records the old file holds whole. Host failures raise a Fault, and leave
// no work file.
CatalogSide makeNewTarget(const platform::DosFiles& files, std::string_view target,
                          const std::array<std::string, kLineCount + 1>& titles,
                          const LineLengths& lengths);

// Renames the work files of a new target over <target>.SET and <target>.DAT (format file
// first), each flushed to disk before its rename.
void commitNewTarget(const platform::DosFiles& files, std::string_view target);

// The entry-count field of an entries header as an appender writes it.
void writeHeaderCount(platform::BinaryFile& file, int32_t count);

// Builds target entry records and appends them, a large block at a time, behind entry
// `count` of an entries file. The header's count is written only by finish().
class EntryAppender {
 public:
  EntryAppender(const std::string& hostPath, const LineLengths& length, int recordLength,
                int32_t count);
  ~EntryAppender();
  EntryAppender(const EntryAppender&) = delete;
  EntryAppender& operator=(const EntryAppender&) = delete;

  // The record being built: cleared to the status field given (4 bytes), every line blank,
  // the next, previous and memo fields 0.
  void begin(const uint8_t* status);
  // The record being built as a copy of a record of the same layout, with the next,
  // previous and memo fields 0 and the unused bytes behind them zero: what begin() and
  // setLine() of every line would make of it.
  void beginCopy(const uint8_t* record);
  // Line n (1..21) of the record being built, cut or padded with spaces to its length.
  void setLine(int line, std::string_view text);
  // The memo field of the record being built: memo record n.
  void setMemoLink(int32_t n);
  // Adds the record built as entry count() + 1.
  void end();
  int32_t count() const { return count_; }
  const LineLengths& length() const { return length_; }
  size_t recordLength() const { return recordLength_; }

  // Writes out the records built so far; then flushes the file to disk, writes the new
  // count into the header and flushes again.
  void finish();

 private:
  void writeBlock();

  platform::BinaryFile file_;
  LineLengths length_;
  std::array<size_t, kLineCount + 1> offset_{};
  size_t recordLength_;
  size_t fieldsEnd_;
  int32_t count_;
  int32_t blockFirst_;  // entry number of the first record of the block
  std::vector<uint8_t> block_;
  size_t at_ = 0;  // start of the record being built in block_
};

// Copies source entries 1..sourceCount (read a large block at a time from the source's
// entries file) behind the target's entries: the status field as it is, target line n from
// source line map[n], the next, previous and memo fields 0. `progress` is called with the
// target's count every so many entries and last with the final count; returning false
// stops the copy there (the entries appended so far stay and are counted).
using CopyProgress = std::function<bool(int32_t targetCount)>;
struct CopyJob {
  std::string sourcePath;
  LineLengths sourceLength{};
  int sourceRecordLength = kProvisionalRecordLength;
  int32_t sourceCount = 0;
  std::array<int, kLineCount + 1> map{};  // [target line] = source line
};
// Returns the target's entry count afterwards.
int32_t copyEntries(const CopyJob& job, EntryAppender& target, const CopyProgress& progress);

// Entries between two looks at the keyboard and two progress shows.
inline constexpr int32_t kProgressEvery = 512;

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_COPY_ENTRIES_H_
