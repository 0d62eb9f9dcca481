#include "report/totals.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/text/number_format.h"
#include "platform/binary_file.h"
#include "platform/fault.h"
#include "platform/keys.h"
#include "report/report_context.h"

namespace vlm {
namespace {

constexpr int kTotalsColumn = 69;
constexpr double kTooBig = 999999;
// Ctrl-ENTER reads the entries file this many bytes at a time and looks at the keyboard and
// redraws its figures once per block of entries.
constexpr size_t kReadBlock = 1 << 20;
constexpr int32_t kEntriesPerTurn = 4096;

bool valueLine(const CatalogDescription& c, int n) {
  return c.lineCode[static_cast<size_t>(n)] > kCodeIndexedText;
}

int normalAttr(ReportContext app) {
  return Toolbox::makeAttribute(app.state.colours.textFore, app.state.colours.textBack);
}

void showRunningFigures(ReportContext app, const std::array<double, 22>& total) {
  int attr = normalAttr(app);
  for (int n = 1; n <= kLineCount; ++n) {
    if (!valueLine(app.catalog, n)) continue;
    app.toolbox.printAtPos(n + 2, kTotalsColumn,
                           formatNumber(total[static_cast<size_t>(n)], " #####,.## "), attr);
  }
}

// True when ESC is among the keys typed since the last look; the other keys are dropped.
bool escapePressed(ReportContext app) {
  platform::Console& console = app.toolbox.console();
  while (console.keyWaiting()) {
    if (console.readKey() == std::string(1, static_cast<char>(key::kEsc))) return true;
  }
  return false;
}

}  // namespace

void accumulateEntry(ReportContext app) {
  for (int n = 1; n <= kLineCount; ++n) {
    if (!valueLine(app.catalog, n)) continue;
    app.totals.lineTotal[static_cast<size_t>(n)] +=
        readLeadingNumber(app.entry.displayText[static_cast<size_t>(n)]);
  }
  app.totals.listedCount += 1;
}

void showTotals(ReportContext app) {
  app.report.topLineMemory.clear();
  if (app.state.outputDestination == kToQuickView) return;
  Toolbox& tb = app.toolbox;
  int attr = normalAttr(app);
  for (int n = 1; n <= kLineCount; ++n) {
    double t = app.totals.lineTotal[static_cast<size_t>(n)];
    if (t > kTooBig) {
      tb.printAtPos(n + 2, kTotalsColumn, " # TOO BIG ", attr);
    } else if (valueLine(app.catalog, n)) {
      tb.printAtPos(n + 2, kTotalsColumn, formatNumber(t, " #####,.##"), attr);
    }
  }
  const ColourRoles& c = app.state.colours;
  tb.printAtPos(25, 56, formatNumber(app.totals.listedCount, " TOTAL LISTED: ######## "),
                Toolbox::makeAttribute(c.textBack, c.textFore));
}

void clearTotals(ReportContext app) {
  app.report.topLineMemory.clear();
  app.totals.lineTotal.fill(0);
  app.totals.listedCount = 0;
  int attr = normalAttr(app);
  for (int n = 1; n <= kLineCount; ++n) {
    app.toolbox.printAtPos(n + 2, kTotalsColumn, std::string(10, ' '), attr);
  }
}

Next calculateTotals(ReportContext app) {
  Toolbox& tb = app.toolbox;
  int attr = normalAttr(app);
  tb.printAtPos(24, 30, " CALCULATING TOTALS ", attr);
  app.totals.lineTotal.fill(0);
  std::array<double, 22> total{};

  const CatalogDescription& c = app.catalog;
  std::vector<std::pair<int, size_t>> fields;  // value line, offset in the record
  for (int n = 1; n <= kLineCount; ++n) {
    if (valueLine(c, n) && c.lineLength[static_cast<size_t>(n)] > 0) {
      fields.emplace_back(n, static_cast<size_t>(entryFieldOffset(c, n)));
    }
  }

  // The entries file is read in large blocks straight from the disk; records past its end
  // hold nothing and add nothing.
  platform::BinaryFile data;
  const size_t L = static_cast<size_t>(std::max(1, c.recordLength));
  int32_t count = c.entryCount;
  if (count > 0 && app.catalogFiles.isOpen()) {
    if (int err = data.open(app.catalogFiles.entriesFile().path(),
                            platform::BinaryFile::Mode::kReadOnly)) {
      platform::raiseFault(platform::dosErrorFromErrno(err), "totals: entries file");
    }
  }
  const int32_t perBlock = static_cast<int32_t>(std::max<size_t>(1, kReadBlock / L));
  std::vector<char> block(static_cast<size_t>(perBlock) * L);
  int32_t sinceLook = 0;
  for (int32_t first = 1; first <= count && data.isOpen();) {
    int32_t n = std::min(perBlock, count - first + 1);
    size_t got = 0;
    if (int err = data.readAt(static_cast<int64_t>(first) * static_cast<int64_t>(L), block.data(),
                              static_cast<size_t>(n) * L, &got)) {
      platform::raiseFault(platform::dosErrorFromErrno(err), "totals: reading entries");
    }
    int32_t whole = static_cast<int32_t>(got / L);
    for (int32_t i = 0; i < whole; ++i) {
      const char* rec = block.data() + static_cast<size_t>(i) * L;
      for (const auto& [line, offset] : fields) {
        size_t width = static_cast<size_t>(c.lineLength[static_cast<size_t>(line)]);
        total[static_cast<size_t>(line)] +=
            readLeadingNumber(std::string_view(rec + offset, width));
      }
      if (++sinceLook >= kEntriesPerTurn) {
        sinceLook = 0;
        showRunningFigures(app, total);
        if (escapePressed(app)) {
          tb.printAtPos(24, 30, std::string(20, ' '), attr);
          return Next::kKeyLoop;
        }
      }
    }
    if (whole < n) break;  // the file ends here
    first += n;
  }
  showRunningFigures(app, total);
  tb.printAtPos(24, 30, "  TOTALS COMPLETE   ", attr);
  return Next::kKeyLoop;
}

}  // namespace vlm
