// The in-memory description of the open catalog: its 21 lines, the entries-file layout,
// the entry count and the per-catalog settings kept in the format file.
//
// Arrays are used from element 1 so that line n is element n, as the screens number them;
// element 0 is unused except in lineLength, where it is the status field.
#ifndef VLM_CATALOG_FILES_CATALOG_DESCRIPTION_H_
#define VLM_CATALOG_FILES_CATALOG_DESCRIPTION_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vlm {

inline constexpr int kLineCount = 21;        // lines 1..21
inline constexpr int kEntryNumberItem = 22;  // the pseudo-line standing for the entry number
inline constexpr int kPictureLine = 21;      // holds the entry's picture file name
inline constexpr int kTitleWidth = 14;
inline constexpr int kMaxLineLength = 64;
inline constexpr int kMaxIndexedLines = 11;  // later code-3 lines are read as code 2
// 21 lines of 64 characters and the 17 bytes of status, chain and memo fields.
inline constexpr int kMaxRecordLength = 21 * 64 + 17;
inline constexpr int kProvisionalRecordLength = 54;  // the entries file while its header is read
inline constexpr int kFormatRecordLength = 16;
inline constexpr int kHeaderSize = 52;               // meaningful bytes of the entries header
inline constexpr int32_t kMaxEntryNumber = 9999999;  // entry numbers are kept to 7 digits

// Line codes.
inline constexpr int kCodeText = 2;
inline constexpr int kCodeIndexedText = 3;
inline constexpr int kCodeValue = 4;
inline constexpr int kCodeIndexedValue = 5;

// Entry statuses (the first field of every entry record).
inline constexpr int kStatusActive = 2;
inline constexpr int kStatusDeleted = 9;

// Fields of an entry record, as indices into lineLength: 0 status, 1..21 the lines, then:
inline constexpr int kNextField = 22;
inline constexpr int kPreviousField = 23;
inline constexpr int kMemoField = 24;

// Records of the format file <catalog>.SET (16 bytes each). Records 1..21 define the lines.
inline constexpr int kReportFormatRecord = 22;    // title: report format name; int16 2 = set
inline constexpr int kReportFlagsRecord = 23;     // int16 at 0 column headings, at 14 dashed line
inline constexpr int kPageLengthRecord = 24;      // int16 at 14
inline constexpr int kMemoCounterRecord = 25;     // single at 0: the next free memo record
inline constexpr int kChainRecord = 26;           // singles: flag, last entry, first entry
inline constexpr int kFirstSortLevelRecord = 29;  // 29..38: sort levels 1..10
inline constexpr int kSortLevels = 10;
inline constexpr int kLockTopRecord = 41;   // "Lock Top", int16 0 OFF, 1 ON, 2 NO SPACE
inline constexpr int kCaseRecord = 43;      // "Case Set", int16 1 = searches ignore case
inline constexpr int kSortFlagRecord = 44;  // int16 at 14, handed to the sort module

inline constexpr std::string_view kNotSetTitle = "NOT SET       ";
inline constexpr std::string_view kEntryNumberTitle = "ENTRY NUMBER  ";
inline constexpr std::string_view kStandardReportFormat = "STANDARD";

struct CatalogDescription {
  // Titles, 14 characters each; lines not set up read "NOT SET       ", [22] is the
  // entry-number pseudo-line.
  std::array<std::string, kLineCount + 2> lineTitle{};
  // Line codes 1..21 as read, except that the twelfth and later code-3 lines hold 2.
  std::array<int, kLineCount + 1> lineCode{};
  // Field widths of the entry record: [0] status (4), [1..21] the lines (0 = absent),
  // [22] next, [23] previous, [24] memo (4 each).
  std::array<int, kLineCount + 4> lineLength{};
  int recordLength = kProvisionalRecordLength;  // L, at most 1361
  int32_t entryCount = 0;                       // the highest entry number in use
  int32_t currentEntry = 1;                     // the entry shown on the entry screen
  bool hasFormat = false;                       // some line is longer than 1 character
  bool hasIndexedLine = false;                  // some line is indexed (isIndexedLine)

  // Report settings.
  std::string reportFormatName{kStandardReportFormat};  // trailing spaces removed
  std::string dashedLine = "OFF";                       // "ON" / "OFF"
  std::string columnHeadings = "OFF";                   // "ON" / "OFF"
  int pageLength = 60;
  std::string lockTopLine = "OFF";  // "ON" / "NO SPACE" / "OFF"
  int caseFlag = 0;                 // 1 = searches ignore letter case
  int sortFlag = 0;                 // the flag of format record 44

  // The stored sort levels [1..10]: title of the sort line and 2 when the level is in use.
  std::array<std::string, kSortLevels + 1> sortLevelTitle{};
  std::array<int, kSortLevels + 1> sortLevelCode{};

  // The sort chain (format record 26).
  bool chainOn = false;
  int32_t chainLast = 1;
  int32_t chainFirst = 1;
  int32_t chainRestart = 1;
};

// A line with an index: code 3 (after the limit of eleven applied when the catalog is read)
// or code 5 (indexed value lines are indexed everywhere), and a length of 1 to 64. Every
// module that asks whether a line has an index (opening, saving, rebuilding, sorting,
// renaming) asks this.
bool isIndexedLine(const CatalogDescription& catalog, int line);

// Byte offset of a field (0 status, 1..21 lines, 22..24 next, previous, memo) within an
// entry record: the sum of the widths before it.
int entryFieldOffset(const CatalogDescription& catalog, int field);

}  // namespace vlm

#endif  // VLM_CATALOG_FILES_CATALOG_DESCRIPTION_H_
