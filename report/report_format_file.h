// The report format file <format>.FMT: 23 records of 12 bytes, all values int16.
//
//   record 1-21 (line i)   2 width   4 row          6 column          8 report length
//   record 22 (entry no.)  2 width   4 row          6 column          8 report length
//   record 23              2 titles  4 row of 22    6 column of 22    8 report length
//
// Bytes 0 and 10 of every record are not used and are written as zeros. The report length
// is read from record 1 only.
//
// Reading corrects whatever a damaged or hand-made file holds: a report length outside
// 1..22 gives the default layout; every width is brought inside what its item allows; an
// item whose row, column or width would put it outside the block is not placed.
#ifndef VLM_REPORT_REPORT_FORMAT_FILE_H_
#define VLM_REPORT_REPORT_FORMAT_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/files/catalog_description.h"
#include "catalog/files/catalog_file_names.h"
#include "frame/state/report_layout.h"
#include "frame/text/byte_fields.h"
#include "platform/dos_files.h"
#include "report/report_format_context.h"

namespace vlm {

inline constexpr int kFormatFileRecordLength = 12;
inline constexpr int kFormatFileRecords = 23;
inline constexpr int kTitlesRecord = 23;
// A line printed with its title takes 16 columns more: the 14-character title and ": ".
inline constexpr int kTitleColumns = 16;
inline constexpr int kEntryNumberWidth = 7;     // the widest entry number item
inline constexpr int kEntryNumberFallback = 4;  // a stored entry number width below 1
inline constexpr int kMaxStoredReportLength = 22;
inline constexpr int kMaxReportLength = 21;  // what the designer lets the user set
// The last block column an item may reach: its column plus its width stays below 255.
inline constexpr int kLastItemColumn = 254;

// The widest an item may be: item 22 is at most 7 wide; a line is at most its length, 16
// more with titles on (at least 1 either way).
int widestItem(int item, int titlesOn, const CatalogDescription& catalog);

// A width brought inside its item's limits as a stored width is read: item 22 above 7
// becomes 7 and below 1 becomes 4; a line's width above its widest or below 1 becomes its
// widest.
int16_t correctedWidth(int item, int width, int titlesOn, const CatalogDescription& catalog);

// True when a placed item lies inside a block of the layout's report length: row within
// 1..reportLength, column 1 or more and column + width no further than column 254.
bool liesInBlock(const ReportLayout& layout, int item);

// Report length 1, nothing placed, every line as wide as its length (at least 1), the
// entry number 7 wide; titlesOn as given.
ReportLayout defaultReportLayout(const CatalogDescription& catalog, int16_t titlesOn);

// The layout the bytes of a format file give (bytes past the end read as zeros; anything
// after record 23 is not looked at). `titlesOn` is kept when the file gives the default.
ReportLayout decodeReportFormat(const RecordBuffer& bytes, const CatalogDescription& catalog,
                                int16_t titlesOn);

// The 23 records of a layout, 276 bytes.
RecordBuffer encodeReportFormat(const ReportLayout& layout);

// Loads the catalog's current report format into the layout: the catalog's format name
// becomes reportFormatName() of itself, the file of that name is opened in the current
// directory (a missing one is created empty) and decoded. Host failures raise a Fault.
void loadReportFormat(const platform::DosFiles& files, CatalogDescription& catalog,
                      ReportLayout& layout);

// Writes the layout as the file of the catalog's current format name. The new file
// replaces the old one only once it is complete. Host failures raise a Fault.
void saveReportFormat(const platform::DosFiles& files, const CatalogDescription& catalog,
                      const ReportLayout& layout);

// The same on the program's catalog and report layout.
void loadReportFormat(ReportFormatContext ctx);
void saveReportFormat(ReportFormatContext ctx);

}  // namespace vlm

#endif  // VLM_REPORT_REPORT_FORMAT_FILE_H_
