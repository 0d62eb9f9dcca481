#include "report/totals.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/input_wait.h"
#include "platform/binary_file.h"
#include "platform/fault.h"
#include "report/report_context.h"

namespace vlm {
namespace {

constexpr int kTotalsColumn = 69;
constexpr double kTooBig = 999999;
// Ctrl-ENTER reads the entries file this many bytes at a time (a block that stays in the
// processor's cache while it is added up), and looks at the keyboard and redraws its figures
// once per turn of entries.
constexpr size_t kReadBlock = 1 << 17;
constexpr int32_t kEntriesPerTurn = 4096;

bool valueLine(const CatalogDescription& c, int n) {
  return c.lineCode[static_cast<size_t>(n)] > kCodeIndexedText;
}

int normalAttr(ReportContext ctx) {
  return Toolbox::makeAttribute(ctx.state.colours.textFore, ctx.state.colours.textBack);
}

void showRunningFigures(ReportContext ctx, const std::array<double, 22>& total) {
  int attr = normalAttr(ctx);
  for (int n = 1; n <= kLineCount; ++n) {
    if (!valueLine(ctx.catalog, n)) continue;
    ctx.toolbox.printAtPos(n + 2, kTotalsColumn,
                           formatNumber(total[static_cast<size_t>(n)], " #####,.## "), attr);
  }
}

}  // namespace

void accumulateEntry(ReportContext ctx) {
  for (int n = 1; n <= kLineCount; ++n) {
    if (!valueLine(ctx.catalog, n)) continue;
    ctx.totals.lineTotal[static_cast<size_t>(n)] +=
        readLeadingNumber(ctx.entry.displayText[static_cast<size_t>(n)]);
  }
  ctx.totals.listedCount += 1;
}

void showTotals(ReportContext ctx) {
  ctx.report.topLineMemory.clear();
  if (gathersInQuickView(ctx.state.outputDestination)) return;
  Toolbox& tb = ctx.toolbox;
  int attr = normalAttr(ctx);
  for (int n = 1; n <= kLineCount; ++n) {
    double t = ctx.totals.lineTotal[static_cast<size_t>(n)];
    if (t > kTooBig) {
      tb.printAtPos(n + 2, kTotalsColumn, " # TOO BIG ", attr);
    } else if (valueLine(ctx.catalog, n)) {
      tb.printAtPos(n + 2, kTotalsColumn, formatNumber(t, " #####,.##"), attr);
    }
  }
  const ColourRoles& c = ctx.state.colours;
  tb.printAtPos(25, 56, formatNumber(ctx.totals.listedCount, " TOTAL LISTED: ######## "),
                Toolbox::makeAttribute(c.textBack, c.textFore));
}

void clearTotals(ReportContext ctx) {
  ctx.report.topLineMemory.clear();
  ctx.totals.lineTotal.fill(0);
  ctx.totals.listedCount = 0;
  int attr = normalAttr(ctx);
  for (int n = 1; n <= kLineCount; ++n) {
    ctx.toolbox.printAtPos(n + 2, kTotalsColumn, std::string(10, ' '), attr);
  }
}

Next calculateTotals(ReportContext ctx) {
  Toolbox& tb = ctx.toolbox;
  int attr = normalAttr(ctx);
  tb.printAtPos(24, 30, " CALCULATING TOTALS ", attr);
  ctx.totals.lineTotal.fill(0);
  std::array<double, 22> total{};

  const CatalogDescription& c = ctx.catalog;
  struct Field {
    size_t line;
    size_t offset;  // in the record
    size_t width;
  };
  std::vector<Field> fields;
  for (int n = 1; n <= kLineCount; ++n) {
    if (valueLine(c, n) && c.lineLength[static_cast<size_t>(n)] > 0) {
      fields.push_back({static_cast<size_t>(n), static_cast<size_t>(entryFieldOffset(c, n)),
                        static_cast<size_t>(c.lineLength[static_cast<size_t>(n)])});
    }
  }

  // The entries file is read in large blocks straight from the disk; records past its end
  // hold nothing and add nothing.
  platform::BinaryFile data;
  const size_t L = static_cast<size_t>(std::max(1, c.recordLength));
  int32_t count = c.entryCount;
  if (count > 0 && ctx.catalogFiles.isOpen()) {
    if (platform::Status err =
            data.open(ctx.catalogFiles.entriesFile().path(), platform::BinaryFile::Mode::kReadOnly);
        !err.ok()) {
      platform::raiseFault(err, "totals: entries file");
    }
  }
  const int32_t perBlock = static_cast<int32_t>(std::max<size_t>(1, kReadBlock / L));
  // The parser may look at the 8 bytes after a field: the block has them spare.
  std::vector<char> block(static_cast<size_t>(perBlock) * L + 8);
  int32_t sinceLook = 0;
  for (int32_t first = 1; first <= count && data.isOpen();) {
    int32_t n = std::min(perBlock, count - first + 1);
    size_t got = 0;
    if (platform::Status err = data.readAt(static_cast<int64_t>(first) * static_cast<int64_t>(L),
                                           block.data(), static_cast<size_t>(n) * L, &got);
        !err.ok()) {
      platform::raiseFault(err, "totals: reading entries");
    }
    int32_t whole = static_cast<int32_t>(got / L);
    // The records up to the next look at the keyboard are added up a line at a time.
    for (int32_t i = 0; i < whole;) {
      int32_t run = std::min(whole - i, kEntriesPerTurn - sinceLook);
      const char* from = block.data() + static_cast<size_t>(i) * L;
      for (const Field& f : fields) {
        addLeadingNumbers(from + f.offset, f.width, L, static_cast<size_t>(run), &total[f.line]);
      }
      i += run;
      sinceLook += run;
      if (sinceLook >= kEntriesPerTurn) {
        sinceLook = 0;
        showRunningFigures(ctx, total);
        if (escapeTyped(ctx.toolbox)) {
          tb.printAtPos(24, 30, std::string(20, ' '), attr);
          return Next::kKeyLoop;
        }
      }
    }
    if (whole < n) break;  // the file ends here
    first += n;
  }
  showRunningFigures(ctx, total);
  tb.printAtPos(24, 30, "  TOTALS COMPLETE   ", attr);
  return Next::kKeyLoop;
}

}  // namespace vlm
