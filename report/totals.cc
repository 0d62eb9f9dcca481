#include "report/totals.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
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
// Blocks read ahead of the adding up.
constexpr size_t kBlocksAhead = 8;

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

// Reads the records of the entries file, block after block, on a thread of its own while the
// blocks before them are added up. A block takes microseconds to read or to add up, so a
// thread that finds nothing to do looks again for a moment before it sleeps. The reading
// stops after a short or failed read, at the last record, or when the reader is dropped;
// dropping it waits for the thread. Where no thread can be started, the blocks are read
// when asked for.
class BlockReadAhead {
 public:
  struct Block {
    std::vector<char> bytes;
    size_t asked = 0;
    size_t got = 0;
    platform::Status err;
  };

  BlockReadAhead(platform::BinaryFile& file, size_t recordLength, int32_t perBlock, int32_t count)
      : file_(file), L_(recordLength), perBlock_(perBlock), count_(count) {
    for (Block& b : blocks_) b.bytes.resize(static_cast<size_t>(perBlock) * recordLength + 8);
    if (count <= 0) return;
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      thread_ = std::thread();
    }
  }
  ~BlockReadAhead() {
    if (!thread_.joinable()) return;
    stop_ = true;
    wake(waitingForRoom_, freed_);
    thread_.join();
  }
  BlockReadAhead(const BlockReadAhead&) = delete;
  BlockReadAhead& operator=(const BlockReadAhead&) = delete;

  // The next block in file order, records [first, first + n); the caller asks only for
  // blocks after one that was whole and short of the last record.
  const Block& next(int32_t first, int32_t n) {
    uint64_t k = taken_.load();
    Block& b = blocks_[k % kBlocksAhead];
    if (!thread_.joinable()) {
      read(b, first, n);
    } else {
      await([this, k] { return read_.load() > k; }, waitingForBlock_, filled_);
    }
    return b;
  }
  // Gives back the block from next().
  void giveBack() {
    taken_.fetch_add(1);
    wake(waitingForRoom_, freed_);
  }

 private:
  void read(Block& b, int32_t first, int32_t n) {
    b.asked = static_cast<size_t>(n) * L_;
    b.got = 0;
    b.err = file_.readAt(static_cast<int64_t>(first) * static_cast<int64_t>(L_), b.bytes.data(),
                         b.asked, &b.got);
  }

  void run() {
    uint64_t k = 0;
    for (int32_t first = 1; first <= count_;) {
      await([this, k] { return stop_.load() || k - taken_.load() < kBlocksAhead; }, waitingForRoom_,
            freed_);
      if (stop_) return;
      Block& b = blocks_[k % kBlocksAhead];
      int32_t n = std::min(perBlock_, count_ - first + 1);
      read(b, first, n);
      read_.store(++k);
      wake(waitingForBlock_, filled_);
      if (!b.err.ok() || b.got < b.asked) return;
      first += n;
    }
  }

  // Returns once ready() holds. `waiting` is set while the thread sleeps on `cv`; the other
  // thread changes what ready() reads before it looks at `waiting`, and both are in one
  // order for the two threads, so a wake-up is never missed.
  template <typename Ready>
  void await(Ready ready, std::atomic<bool>& waiting, std::condition_variable& cv) {
    for (uint32_t i = 0; i < kLooks; ++i) {
      if (ready()) return;
      if (i < kLooks / 2) {
        pause();
      } else {
        std::this_thread::yield();
      }
    }
    std::unique_lock<std::mutex> lock(mutex_);
    waiting = true;
    cv.wait(lock, ready);
    waiting = false;
  }
  void wake(std::atomic<bool>& waiting, std::condition_variable& cv) {
    if (!waiting) return;
    std::lock_guard<std::mutex> lock(mutex_);
    cv.notify_one();
  }
  static void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }

  // How often a thread with nothing to do looks again before it sleeps: first at once, then
  // after letting other threads run.
  static constexpr uint32_t kLooks = 2048;
  platform::BinaryFile& file_;
  const size_t L_;
  const int32_t perBlock_;
  const int32_t count_;
  std::array<Block, kBlocksAhead> blocks_;
  std::atomic<uint64_t> read_{0};   // blocks read so far
  std::atomic<uint64_t> taken_{0};  // blocks given back so far
  std::atomic<bool> stop_{false};
  std::atomic<bool> waitingForBlock_{false};
  std::atomic<bool> waitingForRoom_{false};
  std::mutex mutex_;
  std::condition_variable filled_;  // a block was read
  std::condition_variable freed_;   // a block was given back, or the reading is to stop
  std::thread thread_;
};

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
  if (!data.isOpen()) count = 0;
  // The parser may look at the 8 bytes after a field: every block has them spare.
  BlockReadAhead blocks(data, L, perBlock, count);
  int32_t sinceLook = 0;
  for (int32_t first = 1; first <= count;) {
    int32_t n = std::min(perBlock, count - first + 1);
    const BlockReadAhead::Block& block = blocks.next(first, n);
    if (!block.err.ok()) platform::raiseFault(block.err, "totals: reading entries");
    int32_t whole = static_cast<int32_t>(block.got / L);
    // The records up to the next look at the keyboard are added up a line at a time.
    for (int32_t i = 0; i < whole;) {
      int32_t run = std::min(whole - i, kEntriesPerTurn - sinceLook);
      const char* from = block.bytes.data() + static_cast<size_t>(i) * L;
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
    blocks.giveBack();
    if (whole < n) break;  // the file ends here
    first += n;
  }
  showRunningFigures(ctx, total);
  tb.printAtPos(24, 30, "  TOTALS COMPLETE   ", attr);
  return Next::kKeyLoop;
}

}  // namespace vlm
