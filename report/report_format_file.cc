/*
 * Turns a ReportLayout into the fixed records of a format file and back. Loading settles the
 * format name in the catalog, gathers the records into one buffer and decodes that; saving encodes
 * the layout and replaces the file of the name the catalog holds. Decoding corrects as it goes,
 * and its steps build on each other: report length, then titles flag, then each item's width, then
 * its position. The encoder corrects nothing but the titles flag, so other values go out as the
 * layout holds them.
 */
#include "report/report_format_file.h"

#include <algorithm>

#include "frame/toolbox/toolbox.h"
#include "platform/binary_file.h"
#include "platform/fault.h"
#include "platform/record_file.h"
#include "report/report_context.h"

namespace vlm {
namespace {

constexpr size_t kWidthOffset = 2;
constexpr size_t kRowOffset = 4;
constexpr size_t kColumnOffset = 6;
constexpr size_t kLengthOffset = 8;

// Records count from 1: record 3 starts at byte 24, and the titles flag lies at 22 * 12 + 2 = 266.
size_t recordStart(int record) { return static_cast<size_t>(record - 1) * kFormatFileRecordLength; }

int16_t field(const RecordBuffer& bytes, int record, size_t offset) {
  return getInt16(bytes, recordStart(record) + offset);
}

// A line's own widest, before the least of 1.
int lineLimit(int item, int titlesOn, const CatalogDescription& catalog) {
  // A line of length 20 gives 36 with titles on. Length 0 with titles off gives 0, which is why
  // both callers raise the result to 1.
  int length = catalog.lineLength[static_cast<size_t>(item)];
  return titlesOn == 1 ? length + kTitleColumns : length;
}

}  // namespace

int widestItem(int item, int titlesOn, const CatalogDescription& catalog) {
  if (item == kEntryNumberItem) return kEntryNumberWidth;
  return std::max(1, lineLimit(item, titlesOn, catalog));
}

int16_t correctedWidth(int item, int width, int titlesOn, const CatalogDescription& catalog) {
  if (item == kEntryNumberItem) {
    if (width > kEntryNumberWidth) return kEntryNumberWidth;
    if (width < 1) return kEntryNumberFallback;
    return static_cast<int16_t>(width);
  }
  int limit = lineLimit(item, titlesOn, catalog);
  // For a limit of 36, widths 40 and 0 both become 36, while 12 stays.
  if (width > limit || width < 1) width = limit;
  return static_cast<int16_t>(std::max(1, width));
}

// Reads the layout's report length and the item's width, so both must be set first. Column 247
// with width 7 just fits; column 248 does not. An unplaced item, row 0, gives false.
bool liesInBlock(const ReportLayout& layout, int item) {
  auto i = static_cast<size_t>(item);
  int row = layout.itemRow[i];
  int column = layout.itemColumn[i];
  return row >= 1 && row <= layout.reportLength && column >= 1 &&
         column + layout.itemWidth[i] <= kLastItemColumn;
}

// The title's 16 columns are not added to the widths, even with titlesOn at 1.
ReportLayout defaultReportLayout(const CatalogDescription& catalog, int16_t titlesOn) {
  ReportLayout layout;
  layout.reportLength = 1;
  layout.titlesOn = titlesOn;
  for (int i = 1; i <= kReportItems; ++i) {
    // A line without length is 1 wide, as a stored width below 1 reads.
    layout.itemWidth[static_cast<size_t>(i)] =
        i == kEntryNumberItem
            ? static_cast<int16_t>(kEntryNumberWidth)
            : static_cast<int16_t>(std::max(1, catalog.lineLength[static_cast<size_t>(i)]));
  }
  return layout;
}

ReportLayout decodeReportFormat(const RecordBuffer& bytes, const CatalogDescription& catalog,
                                int16_t titlesOn) {
  // Zero bytes give length 0 and so the default layout.
  int length = field(bytes, 1, kLengthOffset);
  if (length < 1 || length > kMaxStoredReportLength) return defaultReportLayout(catalog, titlesOn);

  ReportLayout layout;
  layout.reportLength = static_cast<int16_t>(length);
  // Must come before the widths: a stored 30 for a line of length 20 stays with titles on and
  // becomes 20 with them off.
  layout.titlesOn = field(bytes, kTitlesRecord, kWidthOffset) == 1 ? 1 : 0;
  for (int item = 1; item <= kReportItems; ++item) {
    auto i = static_cast<size_t>(item);
    // Corrected before the position is tested. At column 240, a stored 100 that becomes 10 ends at
    // 250, so the item keeps its place.
    layout.itemWidth[i] =
        correctedWidth(item, field(bytes, item, kWidthOffset), layout.titlesOn, catalog);
    layout.itemRow[i] = field(bytes, item, kRowOffset);
    layout.itemColumn[i] = field(bytes, item, kColumnOffset);
    if (!liesInBlock(layout, item)) {
      // Row and column are cleared together, so an unplaced item has 0 in both.
      layout.itemRow[i] = 0;
      layout.itemColumn[i] = 0;
    }
  }
  return layout;
}

RecordBuffer encodeReportFormat(const ReportLayout& layout) {
  RecordBuffer bytes(static_cast<size_t>(kFormatFileRecords * kFormatFileRecordLength), 0);
  auto put = [&bytes](int record, size_t offset, int value) {
    putInt16(bytes, recordStart(record) + offset, value);
  };
  for (int item = 1; item <= kReportItems; ++item) {
    auto i = static_cast<size_t>(item);
    put(item, kWidthOffset, layout.itemWidth[i]);
    put(item, kRowOffset, layout.itemRow[i]);
    put(item, kColumnOffset, layout.itemColumn[i]);
    put(item, kLengthOffset, layout.reportLength);
  }
  const auto entry = static_cast<size_t>(kEntryNumberItem);
  // Any flag other than 1 is stored as 0, the same rule decoding applies.
  put(kTitlesRecord, kWidthOffset, layout.titlesOn == 1 ? 1 : 0);
  put(kTitlesRecord, kRowOffset, layout.itemRow[entry]);
  put(kTitlesRecord, kColumnOffset, layout.itemColumn[entry]);
  put(kTitlesRecord, kLengthOffset, layout.reportLength);
  return bytes;
}

void loadReportFormat(const platform::DosFiles& files, CatalogDescription& catalog,
                      ReportLayout& layout) {
  // Stored back in the catalog, so a later save writes to the same file name.
  catalog.reportFormatName = reportFormatName(catalog.reportFormatName);
  platform::RecordFile file;
  file.open(files.hostPath(reportFormatFileName(catalog.reportFormatName)),
            kFormatFileRecordLength);
  RecordBuffer bytes;
  bytes.reserve(static_cast<size_t>(kFormatFileRecords * kFormatFileRecordLength));
  for (int record = 1; record <= kFormatFileRecords; ++record) {
    file.read(record);
    bytes.insert(bytes.end(), file.buffer().begin(), file.buffer().end());
  }
  file.close();
  // The old titles flag is passed in before the layout is overwritten. A fault raised earlier
  // leaves the layout as it was, though the catalog's name has already changed.
  layout = decodeReportFormat(bytes, catalog, layout.titlesOn);
}

void saveReportFormat(const platform::DosFiles& files, const CatalogDescription& catalog,
                      const ReportLayout& layout) {
  RecordBuffer bytes = encodeReportFormat(layout);
  std::string name = reportFormatFileName(catalog.reportFormatName);
  platform::Status err =
      platform::replaceFileAtomically(files.hostPath(name), bytes.data(), bytes.size());
  // The failure comes back as a status, so it is raised here, with the file name in its text.
  if (!err.ok()) platform::raiseFault(err, "writing " + name);
}

void loadReportFormat(ReportFormatContext ctx) {
  loadReportFormat(ctx.platform.files, ctx.catalog, ctx.reportLayout);
}

void saveReportFormat(ReportFormatContext ctx) {
  saveReportFormat(ctx.platform.files, ctx.catalog, ctx.reportLayout);
}

}  // namespace vlm
