#include "report/report_output.h"

#include <algorithm>
#include <array>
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
// [1..22]; views of texts that stay in place while the block is output.
using ItemTexts = std::array<std::string_view, kReportItems + 1>;

bool printerDestination(int d) {
  return d == kToPrinterContinuous || d == kToPrinterSheets || d == kToLabels;
}
bool reportDestination(int d) { return printerDestination(d) || d == kToFile; }
bool headingsOn(ReportContext app) { return app.catalog.columnHeadings == "ON"; }
int attr(int fore, int back) { return Toolbox::makeAttribute(fore, back); }

void put(ReportContext app, std::string_view s) { app.report.pending.append(s); }
void spaces(ReportContext app, int n) {
  if (n >= 1) app.report.pending.append(static_cast<size_t>(n), ' ');
}
void line(ReportContext app, std::string_view s = {}) {
  put(app, s);
  put(app, kEndLine);
}

// Sends what the block left pending: to the report file, or into the print job.
void send(ReportContext app) {
  ReportState& r = app.report;
  if (r.pending.empty()) return;
  if (r.toFile) {
    // The bytes are copied on to the file's buffer; the pending text keeps its room for
    // the next block, and is left empty should the write fail.
    try {
      writeReportFile(app, r.pending);
    } catch (...) {
      r.pending.clear();
      throw;
    }
    r.pending.clear();
    return;
  }
  std::string bytes;
  bytes.swap(r.pending);
  printThroughTrap(app, bytes);
}

// The entry number as item 22 shows it: a space and the digits, padded to the item's
// width when shorter.
std::string entryNumberText(ReportContext app) {
  std::string t = " " + std::to_string(app.catalog.currentEntry);
  size_t width =
      static_cast<size_t>(std::max<int>(0, app.reportLayout.itemWidth[kEntryNumberItem]));
  if (t.size() < width) t.resize(width, ' ');
  return t;
}

ItemTexts entryTexts(ReportContext app) {
  ItemTexts t;
  for (int n = 1; n <= kLineCount; ++n)
    t[static_cast<size_t>(n)] = app.entry.displayText[static_cast<size_t>(n)];
  t[kEntryNumberItem] = app.report.entryNumberText;
  return t;
}

std::string itemTitle(ReportContext app, int item) {
  std::string t = app.catalog.lineTitle[static_cast<size_t>(item)];
  if (t.size() < static_cast<size_t>(kTitleWidth)) t.resize(kTitleWidth, ' ');
  return t;
}

// One row of a block. Returns false when the row was suppressed as a repeated top line
// (the line is then not ended, and the next row continues it).
bool outputRow(ReportContext app, const ItemTexts& text, int row) {
  const ReportLayout& lay = app.reportLayout;
  ReportState& r = app.report;
  const std::string& lock = app.catalog.lockTopLine;
  int firstItem = 0;
  for (int i = 1; i <= kReportItems; ++i) {
    if (lay.itemRow[static_cast<size_t>(i)] == row && lay.itemColumn[static_cast<size_t>(i)] >= 1) {
      firstItem = i;
      break;
    }
  }
  if (firstItem == 0) {
    line(app);
    return true;
  }
  // The items of the row in the order the scan over columns 1-255 meets them: by column,
  // and at one column the first in item order. An item that begins at a column the scan
  // has already passed (inside an item printed before it) is never printed.
  std::array<std::pair<int, int>, kReportItems> onRow{};
  size_t count = 0;
  for (int i = 1; i <= kReportItems; ++i) {
    int column = lay.itemColumn[static_cast<size_t>(i)];
    if (lay.itemRow[static_cast<size_t>(i)] == row && column >= 1 && column <= kScanColumns) {
      onRow[count++] = {column, i};
    }
  }
  std::sort(onRow.begin(), onRow.begin() + static_cast<long>(count));
  int p = 1;
  int scanned = 0;  // the last column the scan has passed
  for (size_t k = 0; k < count; ++k) {
    auto [c, item] = onRow[k];
    if (c <= scanned) continue;
    int width = std::max<int>(0, lay.itemWidth[static_cast<size_t>(item)]);
    spaces(app, c - p);
    std::string_view itemText =
        text[static_cast<size_t>(item)].substr(0, static_cast<size_t>(width));
    if (item != firstItem) {
      r.blockState = BlockState::kLaterRows;
    } else if (lock != "OFF") {
      r.blockState =
          r.blockState == BlockState::kNewBlock ? BlockState::kFirstRow : BlockState::kLaterRows;
      if (itemText == r.topLineMemory) {
        // The same top line as the block before: the row is taken back.
        if (!r.toFile) put(app, std::string(static_cast<size_t>(c), '\b'));
        r.lineCounter -= 1;
        return false;
      }
      if (r.blockState == BlockState::kFirstRow) {
        r.topLineMemory = itemText;
        if (lock != "NO SPACE") {
          line(app);
          r.lineCounter += 1;
          spaces(app, c - p);
        }
      }
    }
    if (lay.titlesOn == 1) {
      put(app, itemTitle(app, item));
      put(app, ": ");
    }
    put(app, itemText);
    // The scan goes on after the item's last column (an item of no width takes none).
    int last = c + width - 1;
    p = last;
    scanned = std::max(c, last);
  }
  line(app);
  return true;
}

// A block: the dashed line when it is on, then every row of the report format.
void outputBlock(ReportContext app, const ItemTexts& text) {
  ReportState& r = app.report;
  const ColourRoles& colours = app.state.colours;
  r.blockState = BlockState::kNewBlock;
  r.lineCounter += app.reportLayout.reportLength;
  if (r.toFile) {
    app.toolbox.printAtPos(2, 50, "      PRINTING TO DISK FILE...", attr(colours.frameFore, 0));
  } else {
    app.toolbox.printAtPos(2, 59, " PRINTING        ", attr(colours.frameFore, 0));
  }
  if (app.catalog.dashedLine == "ON") {
    put(app, std::string(60, '-'));
    r.lineCounter += 1;
    if (r.toFile) {
      line(app, formatNumber(app.catalog.currentEntry, "ENTRY #########,--"));
    } else if (headingsOn(app) && r.lineCounter == 2) {
      line(app);
    } else {
      line(app, formatNumber(app.catalog.currentEntry, "ENTRY: #########,"));
    }
  }
  for (int row = 1; row <= app.reportLayout.reportLength; ++row) outputRow(app, text, row);
  // The status goes: the double rule of row 2 comes back under it, then the mode label.
  app.toolbox.printAtPos(2, 50, std::string(30, '\xCD'), attr(colours.frameFore, 0));
  drawModeLabel(app);
}

void formFeedLine(ReportContext app) { line(app, "\f"); }

// Begins a report for a destination: the counter and the top-line memory start afresh.
void beginReport(ReportContext app, int destination) {
  ReportState& r = app.report;
  r.destination = destination;
  r.toFile = destination == kToFile;
  r.lineCounter = 0;
  r.topLineMemory.clear();
  r.blockState = BlockState::kNewBlock;
  r.entryNumberText.clear();
  r.pending.clear();
}

void criteriaLines(ReportContext app) {
  for (int n = 1; n <= kLineCount; ++n) {
    if (app.catalog.lineLength[static_cast<size_t>(n)] <= 0) continue;
    line(app, itemTitle(app, n) + ": " + app.criteria.text[static_cast<size_t>(n)]);
    app.report.lineCounter += 1;
  }
}

// The title prompt; false for ESC. Row 25 is cleared after it.
bool askTitle(ReportContext app, std::string& title) {
  int exitCode = titlePrompt(app, title);
  if (exitCode == kFieldCancelled) return false;
  const ColourRoles& c = app.state.colours;
  app.toolbox.printAtPos(25, 1, std::string(79, ' '), attr(c.textFore, c.textBack));
  return true;
}

}  // namespace

bool startReport(ReportContext app, ReportWalk walk) {
  clearTotals(app);
  int dest = app.state.outputDestination;
  if (!reportDestination(dest)) return true;
  endOpenReport(app);
  if (dest == kToFile && !askReportFileName(app)) return false;
  std::string title;
  bool wantsTitle = dest != kToLabels && walk != ReportWalk::kEntryRange;
  if (wantsTitle && !askTitle(app, title)) {
    if (dest == kToFile) {
      app.report.reportFile.failed = true;  // nothing was written: the old file stays
      closeReportFile(app);
    }
    return false;
  }
  beginReport(app, dest);
  ReportState& r = app.report;
  bool file = dest == kToFile;
  switch (walk) {
    case ReportWalk::kSearch:
      if (dest == kToLabels) break;
      r.lineCounter = 2;
      if (!title.empty()) {
        line(app, title);
        line(app, file ? " " : "");
      } else {
        line(app, "LISTING ENTRIES MATCHING THE FOLLOWING:");
        line(app, file ? " " : "");
        criteriaLines(app);
        int empty = file ? 2 : 5;
        for (int i = 0; i < empty; ++i) line(app);
        r.lineCounter += file ? 2 : 4;
      }
      if (headingsOn(app)) printColumnHeadings(app);
      break;
    case ReportWalk::kEntryRange:
      r.lineCounter = 1;
      if (headingsOn(app)) printColumnHeadings(app);
      break;
    case ReportWalk::kAlphabetical:
      if (dest != kToLabels) {
        if (!title.empty()) {
          line(app, title);
          line(app);
          r.lineCounter = 2;
        } else if (!file) {
          line(app, "ALPHABETICAL LISTING OF ALL ENTRIES");
          line(app);
          line(app);
          r.lineCounter = 3;
        }
      }
      if (headingsOn(app)) printColumnHeadings(app);
      break;
  }
  send(app);
  return true;
}

void printColumnHeadings(ReportContext app) {
  std::array<std::string, kReportItems + 1> headings;
  ItemTexts text;
  for (int n = 1; n <= kLineCount; ++n) {
    std::string& t = headings[static_cast<size_t>(n)];
    t = itemTitle(app, n);
    size_t length =
        static_cast<size_t>(std::max(0, app.catalog.lineLength[static_cast<size_t>(n)]));
    if (length > t.size()) t.resize(length, ' ');
    text[static_cast<size_t>(n)] = t;
  }
  text[kEntryNumberItem] = app.report.entryNumberText;
  // The heading block never ends a page itself, so a page end that prints it cannot start
  // another.
  outputBlock(app, text);
  int dest = app.report.destination;
  if (dest == kToPrinterContinuous || dest == kToPrinterSheets) line(app);
  if (dest == kToFile) line(app, " ");
  app.report.lineCounter += 1;
}

void outputEntry(ReportContext app) {
  ReportState& r = app.report;
  if (r.destination == 0) {
    int dest = app.state.outputDestination;
    if (!reportDestination(dest)) return;
    beginReport(app, dest);
  }
  r.entryNumberText = entryNumberText(app);
  outputBlock(app, entryTexts(app));
  const int pageLength = app.catalog.pageLength;
  const int reportLength = app.reportLayout.reportLength;
  if (pageLength - reportLength - 1 <= r.lineCounter) {
    if (r.toFile) {
      formFeedLine(app);
      r.lineCounter = 1;
      r.topLineMemory.clear();
      if (headingsOn(app)) printColumnHeadings(app);
    } else {
      endPage(app);
    }
  }
  send(app);
}

void endPage(ReportContext app) {
  ReportState& r = app.report;
  Toolbox& tb = app.toolbox;
  r.lineCounter = 0;
  if (r.destination == kToLabels) return;
  r.topLineMemory.clear();
  formFeedLine(app);
  if (r.destination != kToPrinterSheets) return;
  send(app);
  tb.openPopup(kMessageRect2);
  tb.printAtPos(10, 14, "Put a new sheet of paper in the printer.", 7);
  tb.printAtPos(12, 14, " Push any key... ", 7);
  forgetClicks(tb);
  for (int button = -1; waitKeyOrClick(tb, &button).empty() && button != 0;) {
  }
  tb.waitTicks(kNewSheetTicks);
  r.lineCounter = 0;
  if (headingsOn(app)) printColumnHeadings(app);
  tb.closePopup();
}

void finishReport(ReportContext app) {
  ReportState& r = app.report;
  int dest = r.destination;
  if (!reportDestination(dest)) return;
  const CatalogDescription& c = app.catalog;
  if (dest == kToPrinterContinuous || dest == kToPrinterSheets) {
    line(app);
    r.topLineMemory.clear();
    r.lineCounter += 1;
    for (int n = 1; n <= kLineCount; ++n) {
      int code = c.lineCode[static_cast<size_t>(n)];
      if (code != kCodeValue && code != kCodeIndexedValue) continue;
      line(app, "     " + itemTitle(app, n) + " TOTAL: " +
                    formatNumber(app.totals.lineTotal[static_cast<size_t>(n)], "#######,.##"));
      r.lineCounter += 1;
      if (r.lineCounter >= c.pageLength) {
        formFeedLine(app);
        if (r.lineCounter == c.pageLength) r.lineCounter = 1;
      }
    }
    line(app, formatNumber(app.totals.listedCount, "      TOTAL PRINTED: ######## "));
    formFeedLine(app);
  } else if (dest == kToFile) {
    line(app, " ");
    r.topLineMemory.clear();
    r.lineCounter += 1;
    for (int n = 1; n <= kLineCount; ++n) {
      int code = c.lineCode[static_cast<size_t>(n)];
      if (code != kCodeValue && code != kCodeIndexedValue) continue;
      line(app, "      TOTAL: " +
                    formatNumber(app.totals.lineTotal[static_cast<size_t>(n)], "#######,.##"));
    }
    line(app, formatNumber(app.totals.listedCount, "      TOTAL PRINTED: ######## "));
  }
  endOpenReport(app);
}

void endOpenReport(ReportContext app) {
  ReportState& r = app.report;
  r.topLineMemory.clear();
  if (r.destination == 0) return;
  // A fault while the block was being sent leaves nothing pending to send twice.
  if (r.toFile) {
    if (!r.reportFile.failed) send(app);
    r.pending.clear();
    r.destination = 0;
    closeReportFile(app);
    return;
  }
  r.destination = 0;
  bool ok = true;
  if (!r.pending.empty()) {
    std::string bytes;
    bytes.swap(r.pending);
    ok = printThroughTrap(app, bytes);
  }
  if (ok) endPrintJobThroughTrap(app);
}

Next printShownEntry(ReportContext app) {
  const CatalogDescription& c = app.catalog;
  if (c.currentEntry == c.entryCount + 1) {
    bool filled = false;
    for (const auto& row : app.entry.grid) {
      for (const auto& cell : row) filled = filled || !cell.empty();
    }
    if (!app.entry.copyTookPlace || !filled) return Next::kKeyLoop;
  }
  // A report running keeps its own counter and memory: Ctrl-P is a report of its own, one
  // block long, starting with the memory cleared.
  ReportState& r = app.report;
  const int outer = r.destination;
  const bool outerToFile = r.toFile;
  const int outerCounter = r.lineCounter;
  std::string outerMemory = r.topLineMemory;
  std::string outerNumber = r.entryNumberText;
  std::string outerPending;
  outerPending.swap(r.pending);

  int dest = app.state.outputDestination;
  beginReport(app, printerDestination(dest) ? dest : kToPrinterContinuous);
  r.entryNumberText = entryNumberText(app);
  outputBlock(app, entryTexts(app));
  if (c.pageLength - app.reportLayout.reportLength - 1 <= r.lineCounter) endPage(app);
  endOpenReport(app);

  r.destination = outer;
  r.toFile = outerToFile;
  r.lineCounter = outerCounter;
  r.topLineMemory = outerMemory;
  r.entryNumberText = outerNumber;
  r.pending.swap(outerPending);
  return Next::kKeyLoop;
}

}  // namespace vlm
