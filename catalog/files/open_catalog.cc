/*
 * Loads a catalog's format and entries files into one checked description, then reads and writes
 * single records through one buffer per file. readCatalog has to run first: it opens both files,
 * settles the entries' record length and keeps the layout that entry decoding and encoding rely
 * on. Every format access shares one buffer and every entries access the other, so a read discards
 * whatever an earlier call left there unwritten. The counter and chain writers therefore read
 * their record, change a few fields and write it back at once.
 */
#include "catalog/files/open_catalog.h"

#include "catalog/files/entries_header.h"
#include "catalog/files/format_record.h"
#include "frame/text/mbf_single.h"
#include "frame/text/text_trim.h"

namespace vlm {

void OpenCatalog::readCatalog(const std::string& formatHostPath, const std::string& dataHostPath,
                              CatalogDescription& c) {
  close();
  c = CatalogDescription{};

  // Line definitions.
  format_.open(formatHostPath, kFormatRecordLength);
  int indexed = 0;
  for (int n = 1; n <= kLineCount; ++n) {
    auto i = static_cast<size_t>(n);
    format_.read(n);
    int code = formatCode(format_.buffer());
    // The count goes up only for indexed lines, since && stops at any other code; once the limit
    // is used up, further ones load as plain text.
    if (code == kCodeIndexedText && ++indexed > kMaxIndexedLines) code = kCodeText;
    c.lineCode[i] = code;
    c.lineTitle[i] = code > 1 ? formatTitle(format_.buffer()) : std::string(kNotSetTitle);
  }
  c.lineTitle[kEntryNumberItem] = std::string(kEntryNumberTitle);

  // Entries header, read with the provisional record length.
  entries_.open(dataHostPath, kProvisionalRecordLength);
  // The true record length is itself stored in this header, so record 1 is read at a provisional
  // length and setRecordLength switches over once the header is decoded.
  entries_.read(1);
  EntriesHeader header = decodeHeader(entries_.buffer());
  int length = header.recordLength;
  if (length > kMaxRecordLength) length = kMaxRecordLength;
  if (length < 1) length = kProvisionalRecordLength;
  c.recordLength = length;
  for (int n = 1; n <= kLineCount; ++n) {
    int w = header.lineLength[static_cast<size_t>(n)];
    if (w < 1 || w > kMaxLineLength) w = 0;
    c.lineLength[static_cast<size_t>(n)] = w;
    // A length of 1 is kept but does not count as a format: lengths of 0 and 1 alone leave
    // hasFormat false.
    if (w > 1) c.hasFormat = true;
  }
  for (int n = 1; n <= kLineCount; ++n) c.hasIndexedLine = c.hasIndexedLine || isIndexedLine(c, n);
  double count = header.entryCount;
  // Limits are applied while the count is still a double, so the conversion only sees 0 to
  // kMaxEntryNumber.
  if (count < 0) count = 0;
  if (count > kMaxEntryNumber) count = kMaxEntryNumber;
  c.entryCount = wholeNumber(count);
  c.currentEntry = c.entryCount + 1;
  c.lineLength[0] = 4;
  c.lineLength[kNextField] = 4;
  c.lineLength[kPreviousField] = 4;
  c.lineLength[kMemoField] = 4;
  entries_.setRecordLength(length);

  // Report settings.
  format_.read(kReportFormatRecord);
  {
    // This refers to the shared format buffer, so the name must be taken before the next
    // format_.read replaces it.
    const RecordBuffer& r = format_.buffer();
    std::string name(kStandardReportFormat);
    if (formatCode(r) == 2) name = trimRight(formatTitle(r));
    // Without the unsigned cast, characters 128 to 154 would be negative where char is signed and
    // fail the test below. A blank title trims to empty, gives 0 and falls back to the standard
    // name.
    auto first = static_cast<unsigned char>(name.empty() ? 0 : name[0]);
    if (first < 33 || first > 154) name = std::string(kStandardReportFormat);
    c.reportFormatName = name;
  }
  format_.read(kReportFlagsRecord);
  c.dashedLine = getInt16(format_.buffer(), 14) == 1 ? "ON" : "OFF";
  c.columnHeadings = getInt16(format_.buffer(), 0) == 1 ? "ON" : "OFF";
  format_.read(kPageLengthRecord);
  c.pageLength = getInt16(format_.buffer(), 14);
  if (c.pageLength < 4 || c.pageLength > 500) c.pageLength = 60;
  format_.read(kLockTopRecord);
  switch (formatCode(format_.buffer())) {
    case 0:
      c.lockTopLine = "OFF";
      break;
    case 2:
      c.lockTopLine = "NO SPACE";
      break;
    default:
      c.lockTopLine = "ON";
      break;
  }
  format_.read(kCaseRecord);
  c.caseFlag = formatCode(format_.buffer()) == 1 ? 1 : 0;
  format_.read(kSortFlagRecord);
  c.sortFlag = formatCode(format_.buffer()) == 1 ? 1 : 0;
  for (int level = 1; level <= kSortLevels; ++level) {
    format_.read(kFirstSortLevelRecord + level - 1);
    c.sortLevelTitle[static_cast<size_t>(level)] = formatTitle(format_.buffer());
    c.sortLevelCode[static_cast<size_t>(level)] = formatCode(format_.buffer());
  }

  // Sort chain.
  format_.read(kChainRecord);
  c.chainOn = chainFlagOn(formatSingle(format_.buffer(), 0));
  c.chainLast = chainEntryNumber(formatSingle(format_.buffer(), 1));
  c.chainFirst = chainEntryNumber(formatSingle(format_.buffer(), 2));
  c.chainRestart = c.chainFirst;

  // Copied last, once every field is settled; later changes to the caller's description do not
  // reach it.
  layout_ = c;
}

void OpenCatalog::close() {
  format_.close();
  entries_.close();
}

Entry OpenCatalog::readEntry(int32_t n) {
  entries_.read(static_cast<int64_t>(n) + 1);
  return entry();
}

void OpenCatalog::writeEntry(int32_t n) { entries_.write(static_cast<int64_t>(n) + 1); }

// This replaces the entry buffer with the header record, so an entry being edited there must be
// written first. The count in layout_ stays as loaded.
void OpenCatalog::writeEntryCount(int32_t count) {
  entries_.read(1);
  putSingle(entries_.buffer(), kHeaderCountOffset, count);
  entries_.write(1);
}

void OpenCatalog::readFormatRecord(int n) { format_.read(n); }

void OpenCatalog::writeFormatRecord(int n) { format_.write(n); }

int32_t OpenCatalog::readMemoCounter() {
  format_.read(kMemoCounterRecord);
  double stored = formatSingle(format_.buffer(), 0);
  if (stored < 1) return 1;
  return wholeNumber(stored);
}

void OpenCatalog::writeMemoCounter(int32_t next) {
  format_.read(kMemoCounterRecord);
  setFormatSingle(format_.buffer(), 0, next);
  putText(format_.buffer(), 4, 10, "");
  format_.write(kMemoCounterRecord);
}

int32_t OpenCatalog::advanceMemoCounter(int32_t used) {
  int32_t next = readMemoCounter();
  // With the counter at 7, used 7 stores and returns 8, while used 3 (an older record rewritten)
  // returns 7 and writes nothing.
  if (used == next) {
    ++next;
    writeMemoCounter(next);
  }
  return next;
}

ChainRecord OpenCatalog::readChainRecord() {
  format_.read(kChainRecord);
  return decodeChainRecord(format_.buffer());
}

void OpenCatalog::writeChainRecord(const ChainRecord& chain) {
  format_.read(kChainRecord);
  encodeChainRecord(chain, format_.buffer());
  format_.write(kChainRecord);
}

// Last comes before first, as in the record; both are int32_t, so swapped arguments would compile
// unnoticed.
void OpenCatalog::writeChainEnds(int32_t last, int32_t first) {
  format_.read(kChainRecord);
  setChainEnds(format_.buffer(), last, first);
  format_.write(kChainRecord);
}

void readCatalog(OpenCatalog& files, const platform::DosFiles& dos, std::string_view formatFileName,
                 std::string_view dataFileName, CatalogDescription& catalog) {
  files.readCatalog(dos.hostPath(formatFileName), dos.hostPath(dataFileName), catalog);
}

}  // namespace vlm
