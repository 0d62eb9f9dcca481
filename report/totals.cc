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

// Relies on the value codes being numbered above kCodeIndexedText: a new code placed above it
// would be totalled too.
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

// A value line's field in the records: where it starts and how many bytes it has.
struct ValueField {
  size_t line;
  size_t offset;
  size_t width;
};

// Reads the records of the entries file, block after block, and reads the numbers of their
// value fields into the block, on threads of their own (of kWorkers threads, each takes every
// kWorkers-th block) while the blocks before them are added up. A block takes microseconds to
// read, so a thread that finds nothing to do looks again for a moment before it sleeps. The
// reading stops after a short or failed read, at the last record, or when the reader is
// dropped; dropping it waits for the threads. Where the threads cannot be started, the blocks
// are read when asked for.
class BlockReadAhead {
 public:
  struct Block {
    std::vector<char> bytes;
    // The numbers of field j of the whole records read, from values[j * perBlock] on.
    std::vector<double> values;
    size_t asked = 0;
    size_t got = 0;
    platform::Status err;
    std::atomic<uint64_t> ready{0};  // 1 + the number of the block last put here
  };

  BlockReadAhead(platform::BinaryFile& file, size_t recordLength, int32_t perBlock, int32_t count,
                 const std::vector<ValueField>& fields)
      : file_(file), L_(recordLength), perBlock_(perBlock), count_(count), fields_(fields) {
    for (Block& b : blocks_) {
      b.bytes.resize(static_cast<size_t>(perBlock) * recordLength + 8);
      b.values.resize(static_cast<size_t>(perBlock) * fields.size());
    }
    if (count <= 0) return;
    try {
      for (size_t w = 0; w < kWorkers; ++w) threads_[w] = std::thread([this, w] { run(w); });
      threaded_ = true;
    } catch (const std::system_error&) {
      stopThreads();
    }
  }
  ~BlockReadAhead() { stopThreads(); }
  BlockReadAhead(const BlockReadAhead&) = delete;
  BlockReadAhead& operator=(const BlockReadAhead&) = delete;

  // The next block in file order, records [first, first + n); the caller asks only for
  // blocks after one that was whole and short of the last record.
  const Block& next(int32_t first, int32_t n) {
    uint64_t k = taken_.load();
    Block& b = blocks_[k % kBlocksAhead];
    if (!threaded_) {
      fill(b, first, n);
    } else {
      await([&b, k] { return b.ready.load() > k; }, waitingForBlock_, filled_);
    }
    return b;
  }
  // Gives back the block from next().
  void giveBack() {
    taken_.fetch_add(1);
    wake(waitingForRoom_, freed_);
  }

 private:
  void fill(Block& b, int32_t first, int32_t n) {
    b.asked = static_cast<size_t>(n) * L_;
    b.got = 0;
    b.err = file_.readAt(static_cast<int64_t>(first) * static_cast<int64_t>(L_), b.bytes.data(),
                         b.asked, &b.got);
    size_t whole = b.got / L_;
    for (size_t j = 0; j < fields_.size(); ++j) {
      readLeadingNumbers(b.bytes.data() + fields_[j].offset, fields_[j].width, L_, whole,
                         b.values.data() + j * static_cast<size_t>(perBlock_));
    }
  }

  // Worker w fills blocks w, w + kWorkers, ...
  void run(size_t w) {
    for (uint64_t k = w;; k += kWorkers) {
      int64_t first = 1 + static_cast<int64_t>(k) * perBlock_;
      if (first > count_) return;
      await([this, k] { return stop_.load() || k - taken_.load() < kBlocksAhead; }, waitingForRoom_,
            freed_);
      if (stop_) return;
      Block& b = blocks_[k % kBlocksAhead];
      auto n = static_cast<int32_t>(std::min<int64_t>(perBlock_, count_ - first + 1));
      fill(b, static_cast<int32_t>(first), n);
      b.ready.store(k + 1);
      wake(waitingForBlock_, filled_);
      if (!b.err.ok() || b.got < b.asked) return;
    }
  }

  void stopThreads() {
    stop_ = true;
    wake(waitingForRoom_, freed_);
    for (std::thread& t : threads_) {
      if (t.joinable()) t.join();
    }
  }

  // Returns once ready() holds. `waiting` counts the threads asleep on `cv`; the other
  // thread changes what ready() reads before it looks at `waiting`, and both are in one
  // order for all the threads, so a wake-up is never missed.
  template <typename Ready>
  void await(Ready ready, std::atomic<int>& waiting, std::condition_variable& cv) {
    for (uint32_t i = 0; i < kLooks; ++i) {
      if (ready()) return;
      if (i < kLooks / 2) {
        pause();
      } else {
        std::this_thread::yield();
      }
    }
    std::unique_lock<std::mutex> lock(mutex_);
    waiting.fetch_add(1);
    cv.wait(lock, ready);
    waiting.fetch_sub(1);
  }
  void wake(std::atomic<int>& waiting, std::condition_variable& cv) {
    if (waiting.load() == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    cv.notify_all();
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
  static constexpr size_t kWorkers = 4;
  static_assert(kBlocksAhead % kWorkers == 0);
  platform::BinaryFile& file_;
  const size_t L_;
  const int32_t perBlock_;
  const int32_t count_;
  const std::vector<ValueField>& fields_;
  std::array<Block, kBlocksAhead> blocks_;
  std::atomic<uint64_t> taken_{0};  // blocks given back so far
  std::atomic<bool> stop_{false};
  std::atomic<int> waitingForBlock_{0};
  std::atomic<int> waitingForRoom_{0};
  std::mutex mutex_;
  std::condition_variable filled_;  // a block was filled
  std::condition_variable freed_;   // a block was given back, or the reading is to stop
  std::array<std::thread, kWorkers> threads_;
  bool threaded_ = false;
};

}  // namespace

void accumulateEntry(ReportContext ctx) {
  for (int n = 1; n <= kLineCount; ++n) {
    if (!valueLine(ctx.catalog, n)) continue;
    ctx.totals.lineTotal[static_cast<size_t>(n)] +=
        readLeadingNumber(ctx.entry.displayText[static_cast<size_t>(n)]);
  }
  // Counts the entry even when the catalog has no value line.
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
    // Ten blanks also remove the eleven-character " # TOO BIG ", whose last character is a space
    // already.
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
  std::vector<ValueField> fields;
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
  BlockReadAhead blocks(data, L, perBlock, count, fields);
  int32_t sinceLook = 0;
  for (int32_t first = 1; first <= count;) {
    int32_t n = std::min(perBlock, count - first + 1);
    const BlockReadAhead::Block& block = blocks.next(first, n);
    if (!block.err.ok()) platform::raiseFault(block.err, "totals: reading entries");
    int32_t whole = static_cast<int32_t>(block.got / L);
    // The records up to the next look at the keyboard are added up a line at a time.
    for (int32_t i = 0; i < whole;) {
      int32_t run = std::min(whole - i, kEntriesPerTurn - sinceLook);
      for (size_t j = 0; j < fields.size(); ++j) {
        const double* v =
            block.values.data() + j * static_cast<size_t>(perBlock) + static_cast<size_t>(i);
        double sum = total[fields[j].line];
        for (int32_t r = 0; r < run; ++r) sum += v[r];
        total[fields[j].line] = sum;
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
