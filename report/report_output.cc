#include "report/report_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "frame/fields/fields.h"
#include "frame/printer_trap.h"
#include "frame/screen_rows.h"
#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/input_wait.h"
#include "report/report_context.h"
#include "report/report_file_name.h"
#include "report/totals.h"
#include "utilities/colour_settings.h"

namespace vlm {
namespace {

constexpr std::string_view kEndLine = "\r\n";
constexpr int kScanColumns = 255;  // items beginning beyond it are never printed
constexpr int kNewSheetTicks = 32;
// Row 2 from column 50 to the end, as the frame draws it.
constexpr std::string_view kDoubleRule =
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD";
static_assert(kDoubleRule.size() == 30);
// [1..22]; views of texts that stay in place while the block is output.
using ItemTexts = std::array<std::string_view, kReportItems + 1>;

// A report to it goes to the printer (through the trap), or to a document file.
bool printerDestination(int d) {
  ReportForm form = reportFormOf(d);
  return form == ReportForm::kContinuousPaper || form == ReportForm::kSingleSheets ||
         form == ReportForm::kLabels;
}
bool fileDestination(int d) { return reportFormOf(d) == ReportForm::kDocumentFile; }
bool labelsDestination(int d) { return reportFormOf(d) == ReportForm::kLabels; }
// Paper with a title, headings and totals (labels have none of them).
bool paperDestination(int d) {
  ReportForm form = reportFormOf(d);
  return form == ReportForm::kContinuousPaper || form == ReportForm::kSingleSheets;
}
bool reportDestination(int d) { return printerDestination(d) || fileDestination(d); }
bool headingsOn(ReportContext ctx) { return ctx.catalog.columnHeadings == "ON"; }
int attr(int fore, int back) { return Toolbox::makeAttribute(fore, back); }

void put(ReportContext ctx, std::string_view s) { ctx.report.pending.append(s); }
void spaces(ReportContext ctx, int n) {
  if (n >= 1) ctx.report.pending.append(static_cast<size_t>(n), ' ');
}
void line(ReportContext ctx, std::string_view s = {}) {
  put(ctx, s);
  put(ctx, kEndLine);
}

// Sends what the block left pending: to the report file, or into the print job.
void send(ReportContext ctx) {
  ReportState& r = ctx.report;
  if (r.pending.empty()) return;
  if (r.toFile) {
    // The bytes are copied on to the file's buffer; the pending text keeps its room for
    // the next block, and is left empty should the write fail.
    try {
      writeReportFile(ctx, r.pending);
    } catch (...) {
      r.pending.clear();
      throw;
    }
    r.pending.clear();
    return;
  }
  std::string bytes;
  bytes.swap(r.pending);
  printThroughTrap(ctx, bytes);
}

// Keeps the entry number as item 22 shows it: a space and the digits, padded to the
// item's width when shorter.
void setEntryNumberText(ReportContext ctx) {
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, ctx.catalog.currentEntry).ptr;
  std::string& t = ctx.report.entryNumberText;
  t.assign(1, ' ');
  t.append(digits, end);
  size_t width =
      static_cast<size_t>(std::max<int>(0, ctx.reportLayout.itemWidth[kEntryNumberItem]));
  if (t.size() < width) t.resize(width, ' ');
}

ItemTexts entryTexts(ReportContext ctx) {
  ItemTexts t;
  for (int n = 1; n <= kLineCount; ++n)
    t[static_cast<size_t>(n)] = ctx.entry.displayText[static_cast<size_t>(n)];
  t[kEntryNumberItem] = ctx.report.entryNumberText;
  return t;
}

std::string itemTitle(ReportContext ctx, int item) {
  std::string t = ctx.catalog.lineTitle[static_cast<size_t>(item)];
  if (t.size() < static_cast<size_t>(kTitleWidth)) t.resize(kTitleWidth, ' ');
  return t;
}

// One row of a block. Returns false when the row was suppressed as a repeated top line
// (the line is then not ended, and the next row continues it).
bool outputRow(ReportContext ctx, const ItemTexts& text, int row) {
  const ReportLayout& lay = ctx.reportLayout;
  ReportState& r = ctx.report;
  const std::string& lock = ctx.catalog.lockTopLine;
  int firstItem = 0;
  for (int i = 1; i <= kReportItems; ++i) {
    if (lay.itemRow[static_cast<size_t>(i)] == row && lay.itemColumn[static_cast<size_t>(i)] >= 1) {
      firstItem = i;
      break;
    }
  }
  if (firstItem == 0) {
    line(ctx);
    return true;
  }
  // The items of the row in the order the scan over columns 1-255 meets them: by column,
  // and at one column the first in item order. An item that begins at a column the scan
  // has already passed (inside an item printed before it) is never printed.
  struct Placed {
    int column;
    int item;
  };
  Placed onRow[kReportItems];  // the first `count` are filled
  size_t count = 0;
  for (int i = 1; i <= kReportItems; ++i) {
    int column = lay.itemColumn[static_cast<size_t>(i)];
    if (lay.itemRow[static_cast<size_t>(i)] == row && column >= 1 && column <= kScanColumns) {
      onRow[count++] = {column, i};
    }
  }
  std::sort(onRow, onRow + count, [](const Placed& a, const Placed& b) {
    return a.column != b.column ? a.column < b.column : a.item < b.item;
  });
  int p = 1;
  int scanned = 0;  // the last column the scan has passed
  for (size_t k = 0; k < count; ++k) {
    auto [c, item] = onRow[k];
    if (c <= scanned) continue;
    int width = std::max<int>(0, lay.itemWidth[static_cast<size_t>(item)]);
    spaces(ctx, c - p);
    std::string_view itemText =
        text[static_cast<size_t>(item)].substr(0, static_cast<size_t>(width));
    if (item != firstItem) {
      r.blockState = BlockState::kLaterRows;
    } else if (lock != "OFF") {
      r.blockState =
          r.blockState == BlockState::kNewBlock ? BlockState::kFirstRow : BlockState::kLaterRows;
      if (itemText == r.topLineMemory) {
        // The same top line as the block before: the row is taken back.
        if (!r.toFile) put(ctx, std::string(static_cast<size_t>(c), '\b'));
        r.lineCounter -= 1;
        return false;
      }
      if (r.blockState == BlockState::kFirstRow) {
        r.topLineMemory = itemText;
        if (lock != "NO SPACE") {
          line(ctx);
          r.lineCounter += 1;
          spaces(ctx, c - p);
        }
      }
    }
    if (lay.titlesOn == 1) {
      put(ctx, itemTitle(ctx, item));
      put(ctx, ": ");
    }
    put(ctx, itemText);
    // The scan goes on after the item's last column (an item of no width takes none).
    int last = c + width - 1;
    // A text shorter than its item (the entry number of the heading block has none) is filled
    // out to the item's width when another item follows on the row, so that one stands where
    // the layout puts it.
    if (itemText.size() < static_cast<size_t>(width)) {
      for (size_t j = k + 1; j < count; ++j) {
        if (onRow[j].column > std::max(c, last)) {
          spaces(ctx, width - static_cast<int>(itemText.size()));
          break;
        }
      }
    }
    p = last;
    scanned = std::max(c, last);
  }
  line(ctx);
  return true;
}

// A block: the dashed line when it is on, then every row of the report format.
void outputBlock(ReportContext ctx, const ItemTexts& text) {
  ReportState& r = ctx.report;
  const ColourRoles& colours = ctx.state.colours;
  r.blockState = BlockState::kNewBlock;
  r.lineCounter += ctx.reportLayout.reportLength;
  if (r.toFile) {
    ctx.toolbox.printAtPos(2, 50, "      PRINTING TO DISK FILE...", attr(colours.frameFore, 0));
  } else {
    ctx.toolbox.printAtPos(2, 59, " PRINTING        ", attr(colours.frameFore, 0));
  }
  if (ctx.catalog.dashedLine == "ON") {
    put(ctx, std::string(60, '-'));
    r.lineCounter += 1;
    if (r.toFile) {
      line(ctx, formatNumber(ctx.catalog.currentEntry, "ENTRY #########,--"));
    } else if (headingsOn(ctx) && r.lineCounter == 2) {
      line(ctx);
    } else {
      line(ctx, formatNumber(ctx.catalog.currentEntry, "ENTRY: #########,"));
    }
  }
  for (int row = 1; row <= ctx.reportLayout.reportLength; ++row) outputRow(ctx, text, row);
  // The status goes: the double rule of row 2 comes back under it, then the mode label.
  ctx.toolbox.printAtPos(2, 50, kDoubleRule, attr(colours.frameFore, 0));
  drawModeLabel(ctx);
}

void formFeedLine(ReportContext ctx) { line(ctx, "\f"); }

// Begins a report for a destination: the counter and the top-line memory start afresh.
void beginReport(ReportContext ctx, int destination) {
  ReportState& r = ctx.report;
  r.destination = destination;
  r.toFile = fileDestination(destination);
  r.lineCounter = 0;
  r.topLineMemory.clear();
  r.blockState = BlockState::kNewBlock;
  r.entryNumberText.clear();
  r.pending.clear();
}

void criteriaLines(ReportContext ctx) {
  for (int n = 1; n <= kLineCount; ++n) {
    if (ctx.catalog.lineLength[static_cast<size_t>(n)] <= 0) continue;
    line(ctx, itemTitle(ctx, n) + ": " + ctx.criteria.text[static_cast<size_t>(n)]);
    ctx.report.lineCounter += 1;
  }
}

// The title prompt; false for ESC. Row 25 is cleared after it.
bool askTitle(ReportContext ctx, std::string& title) {
  int exitCode = titlePrompt(ctx, title);
  if (exitCode == kFieldCancelled) return false;
  const ColourRoles& c = ctx.state.colours;
  ctx.toolbox.printAtPos(25, 1, std::string(79, ' '), attr(c.textFore, c.textBack));
  return true;
}

}  // namespace

bool startReport(ReportContext ctx, ReportWalk walk) {
  clearTotals(ctx);
  int dest = ctx.state.outputDestination;
  if (!reportDestination(dest)) return true;
  endOpenReport(ctx);
  if (fileDestination(dest) && !askReportFileName(ctx)) return false;
  std::string title;
  bool wantsTitle = !labelsDestination(dest) && walk != ReportWalk::kEntryRange;
  if (wantsTitle && !askTitle(ctx, title)) {
    if (fileDestination(dest)) {
      ctx.report.reportFile.failed = true;  // nothing was written: the old file stays
      closeReportFile(ctx);
    }
    return false;
  }
  beginReport(ctx, dest);
  ReportState& r = ctx.report;
  bool file = fileDestination(dest);
  switch (walk) {
    case ReportWalk::kSearch:
      if (labelsDestination(dest)) break;
      r.lineCounter = 2;
      if (!title.empty()) {
        line(ctx, title);
        line(ctx, file ? " " : "");
      } else {
        line(ctx, "LISTING ENTRIES MATCHING THE FOLLOWING:");
        line(ctx, file ? " " : "");
        criteriaLines(ctx);
        int empty = file ? 2 : 5;
        for (int i = 0; i < empty; ++i) line(ctx);
        r.lineCounter += file ? 2 : 4;
      }
      if (headingsOn(ctx)) printColumnHeadings(ctx);
      break;
    case ReportWalk::kEntryRange:
      r.lineCounter = 1;
      if (headingsOn(ctx)) printColumnHeadings(ctx);
      break;
    case ReportWalk::kAlphabetical:
      if (!labelsDestination(dest)) {
        if (!title.empty()) {
          line(ctx, title);
          line(ctx);
          r.lineCounter = 2;
        } else if (!file) {
          line(ctx, "ALPHABETICAL LISTING OF ALL ENTRIES");
          line(ctx);
          line(ctx);
          r.lineCounter = 3;
        }
      }
      if (headingsOn(ctx)) printColumnHeadings(ctx);
      break;
  }
  send(ctx);
  return true;
}

void printColumnHeadings(ReportContext ctx) {
  std::array<std::string, kReportItems + 1> headings;
  ItemTexts text;
  for (int n = 1; n <= kLineCount; ++n) {
    std::string& t = headings[static_cast<size_t>(n)];
    t = itemTitle(ctx, n);
    size_t length =
        static_cast<size_t>(std::max(0, ctx.catalog.lineLength[static_cast<size_t>(n)]));
    if (length > t.size()) t.resize(length, ' ');
    text[static_cast<size_t>(n)] = t;
  }
  text[kEntryNumberItem] = ctx.report.entryNumberText;
  // The heading block never ends a page itself, so a page end that prints it cannot start
  // another.
  outputBlock(ctx, text);
  int dest = ctx.report.destination;
  if (paperDestination(dest)) line(ctx);
  if (fileDestination(dest)) line(ctx, " ");
  ctx.report.lineCounter += 1;
}

void outputEntry(ReportContext ctx) {
  ReportState& r = ctx.report;
  if (r.destination == 0) {
    int dest = ctx.state.outputDestination;
    if (!reportDestination(dest)) return;
    beginReport(ctx, dest);
  }
  setEntryNumberText(ctx);
  outputBlock(ctx, entryTexts(ctx));
  const int pageLength = ctx.catalog.pageLength;
  const int reportLength = ctx.reportLayout.reportLength;
  if (pageLength - reportLength - 1 <= r.lineCounter) {
    if (r.toFile) {
      formFeedLine(ctx);
      r.lineCounter = 1;
      r.topLineMemory.clear();
      if (headingsOn(ctx)) printColumnHeadings(ctx);
    } else {
      endPage(ctx);
    }
  }
  send(ctx);
}

void endPage(ReportContext ctx) {
  ReportState& r = ctx.report;
  Toolbox& tb = ctx.toolbox;
  r.lineCounter = 0;
  if (labelsDestination(r.destination)) return;
  r.topLineMemory.clear();
  formFeedLine(ctx);
  if (reportFormOf(r.destination) != ReportForm::kSingleSheets) return;
  send(ctx);
  tb.openPopup(kMessageRect2);
  tb.printAtPos(10, 14, "Put a new sheet of paper in the printer.", 7);
  tb.printAtPos(12, 14, " Push any key... ", 7);
  forgetClicks(tb);
  for (int button = -1; waitKeyOrClick(tb, &button).empty() && button != 0;) {
  }
  tb.waitTicks(kNewSheetTicks);
  r.lineCounter = 0;
  if (headingsOn(ctx)) printColumnHeadings(ctx);
  tb.closePopup();
}

void finishReport(ReportContext ctx) {
  ReportState& r = ctx.report;
  int dest = r.destination;
  if (!reportDestination(dest)) return;
  const CatalogDescription& c = ctx.catalog;
  if (paperDestination(dest)) {
    line(ctx);
    r.topLineMemory.clear();
    r.lineCounter += 1;
    for (int n = 1; n <= kLineCount; ++n) {
      int code = c.lineCode[static_cast<size_t>(n)];
      if (code != kCodeValue && code != kCodeIndexedValue) continue;
      line(ctx, "     " + itemTitle(ctx, n) + " TOTAL: " +
                    formatNumber(ctx.totals.lineTotal[static_cast<size_t>(n)], "#######,.##"));
      r.lineCounter += 1;
      if (r.lineCounter >= c.pageLength) {
        formFeedLine(ctx);
        if (r.lineCounter == c.pageLength) r.lineCounter = 1;
      }
    }
    line(ctx, formatNumber(ctx.totals.listedCount, "      TOTAL PRINTED: ######## "));
    formFeedLine(ctx);
  } else if (fileDestination(dest)) {
    line(ctx, " ");
    r.topLineMemory.clear();
    r.lineCounter += 1;
    for (int n = 1; n <= kLineCount; ++n) {
      int code = c.lineCode[static_cast<size_t>(n)];
      if (code != kCodeValue && code != kCodeIndexedValue) continue;
      line(ctx, "      TOTAL: " +
                    formatNumber(ctx.totals.lineTotal[static_cast<size_t>(n)], "#######,.##"));
    }
    line(ctx, formatNumber(ctx.totals.listedCount, "      TOTAL PRINTED: ######## "));
  }
  endOpenReport(ctx);
}

void endOpenReport(ReportContext ctx) {
  ReportState& r = ctx.report;
  r.topLineMemory.clear();
  if (r.destination == 0) return;
  // A fault while the block was being sent leaves nothing pending to send twice.
  if (r.toFile) {
    if (!r.reportFile.failed) send(ctx);
    r.pending.clear();
    r.destination = 0;
    closeReportFile(ctx);
    return;
  }
  r.destination = 0;
  bool ok = true;
  if (!r.pending.empty()) {
    std::string bytes;
    bytes.swap(r.pending);
    ok = printThroughTrap(ctx, bytes);
  }
  if (ok) endPrintJobThroughTrap(ctx);
}

Next printShownEntry(ReportContext ctx) {
  const CatalogDescription& c = ctx.catalog;
  if (c.currentEntry == c.entryCount + 1) {
    bool filled = false;
    for (const auto& row : ctx.entry.grid) {
      for (const auto& cell : row) filled = filled || !cell.empty();
    }
    if (!ctx.entry.copyTookPlace || !filled) return Next::kKeyLoop;
  }
  // A report running keeps its own counter and memory: Ctrl-P is a report of its own, one
  // block long, starting with the memory cleared.
  ReportState& r = ctx.report;
  const int outer = r.destination;
  const bool outerToFile = r.toFile;
  const int outerCounter = r.lineCounter;
  std::string outerMemory = r.topLineMemory;
  std::string outerNumber = r.entryNumberText;
  std::string outerPending;
  outerPending.swap(r.pending);

  int dest = ctx.state.outputDestination;
  beginReport(ctx, printerDestination(dest) ? dest : kToPrinterContinuous);
  setEntryNumberText(ctx);
  outputBlock(ctx, entryTexts(ctx));
  if (c.pageLength - ctx.reportLayout.reportLength - 1 <= r.lineCounter) endPage(ctx);
  endOpenReport(ctx);

  r.destination = outer;
  r.toFile = outerToFile;
  r.lineCounter = outerCounter;
  r.topLineMemory = outerMemory;
  r.entryNumberText = outerNumber;
  r.pending.swap(outerPending);
  return Next::kKeyLoop;
}

}  // namespace vlm
