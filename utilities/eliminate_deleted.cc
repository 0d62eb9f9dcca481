#include "utilities/eliminate_deleted.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "catalog/files/chain_record.h"
#include "catalog/files/entry_record.h"
#include "catalog/files/entry_scanner.h"
#include "frame/state/next.h"
#include "frame/text/byte_fields.h"
#include "frame/text/mbf_single.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/mouse_input.h"
#include "frame/toolbox/yes_no_question.h"
#include "platform/binary_file.h"
#include "platform/fault.h"
#include "utilities/catalog_copy.h"
#include "utilities/catalog_names.h"
#include "utilities/file_choice.h"

namespace vlm::utilities {

namespace {

constexpr size_t kBlockBytes = size_t{1} << 20;
constexpr int32_t kShowEvery = 512;

// The records of entries 1, 2, ... read in large blocks; records beyond the end of the file
// read as zero bytes.
void openEntries(EntryScanner& scanner, const platform::BinaryFile& file, size_t recordLength) {
  platform::raiseIfFailed(scanner.open(file.path(), static_cast<int>(recordLength)),
                          "open " + file.path());
}

int32_t numberAt(const uint8_t* record, size_t offset) { return mbfToWhole(record + offset); }

// The sort chain over the kept entries: for each old entry its new next and previous
// numbers, or exact = false when the chain cannot be followed.
struct ChainPlan {
  bool exact = true;
  std::vector<int32_t> next, previous;  // [old entry number], kept entries only
  int32_t first = 1, last = 1;
};

// Follows links (next or previous) from entry `from` over deleted entries to the first
// kept one. Returns the kept entry's old number, 0 when the chain ends on a deleted entry,
// -1 when a link leads outside the entries or round in a loop. Results for deleted entries
// are remembered in `memo` (0 unknown, -2 being followed, else result + 2).
int32_t followOver(int32_t from, const std::vector<int32_t>& link, const std::vector<uint8_t>& gone,
                   std::vector<int32_t>& memo) {
  auto n = static_cast<int32_t>(gone.size()) - 1;
  if (from >= 1 && from <= n && !gone[static_cast<size_t>(from)]) return from;
  std::vector<int32_t> path;
  int32_t at = from;
  int32_t result = 0;
  for (;;) {
    if (at < 1 || at > n) {
      result = -1;
      break;
    }
    if (!gone[static_cast<size_t>(at)]) {
      result = at;
      break;
    }
    if (memo.empty()) memo.assign(gone.size(), 0);
    int32_t& m = memo[static_cast<size_t>(at)];
    if (m == -2) {
      result = -1;
      break;
    }
    if (m != 0) {
      result = m - 2;
      break;
    }
    m = -2;
    path.push_back(at);
    int32_t to = link[static_cast<size_t>(at)];
    if (to == at) {  // the chain ends on this deleted entry
      result = 0;
      break;
    }
    at = to;
  }
  for (int32_t p : path) memo[static_cast<size_t>(p)] = result + 2;
  return result;
}

ChainPlan planChain(platform::BinaryFile& file, const EliminationJob& job, int32_t count,
                    size_t nextOffset, const EliminationProgress& progress) {
  ChainPlan plan;
  size_t L = static_cast<size_t>(job.recordLength);
  if (nextOffset + 8 > L) {
    plan.exact = false;
    return plan;
  }
  std::vector<int32_t> next(static_cast<size_t>(count) + 1), previous(next.size());
  std::vector<uint8_t> gone(next.size(), 0);
  std::vector<int32_t> renumbered(next.size(), 0);
  EntryScanner blocks;
  openEntries(blocks, file, L);
  int32_t kept = 0;
  for (int32_t k = 1; k <= count; ++k) {
    const uint8_t* r = blocks.entry(k);
    auto i = static_cast<size_t>(k);
    gone[i] = recordIsExactlyDeleted(r);
    next[i] = numberAt(r, nextOffset);
    previous[i] = numberAt(r, nextOffset + 4);
    if (!gone[i]) renumbered[i] = ++kept;
    // Reading the links is a pass over the entries of its own, shown as the checking is.
    if (progress && k % kShowEvery == 0) progress(k, 0);
  }
  // The new links of a kept entry take the place of its old ones: links are followed on
  // through deleted entries only.
  std::vector<int32_t> memoNext, memoPrevious;
  for (int32_t k = 1; k <= count && plan.exact; ++k) {
    auto i = static_cast<size_t>(k);
    // Following the links jumps all over the catalog: a pass that shows itself as well.
    if (progress && k % kShowEvery == 0) progress(k, 0);
    if (gone[i]) continue;
    int32_t to = next[i] == k ? k : followOver(next[i], next, gone, memoNext);
    int32_t back = previous[i] == k ? k : followOver(previous[i], previous, gone, memoPrevious);
    if (to < 0 || back < 0) {
      plan.exact = false;
      break;
    }
    // A chain ending on deleted entries now ends (or starts) here.
    next[i] = renumbered[static_cast<size_t>(to == 0 ? k : to)];
    previous[i] = renumbered[static_cast<size_t>(back == 0 ? k : back)];
  }
  if (!plan.exact) return plan;
  if (kept == 0) {
    plan.first = plan.last = 1;
    return plan;
  }
  int32_t first = followOver(job.chainFirst, next, gone, memoNext);
  int32_t last = followOver(job.chainLast, previous, gone, memoPrevious);
  if (first <= 0 || last <= 0) {
    plan.exact = false;
    return plan;
  }
  plan.first = renumbered[static_cast<size_t>(first)];
  plan.last = renumbered[static_cast<size_t>(last)];
  plan.next = std::move(next);
  plan.previous = std::move(previous);
  return plan;
}

EliminationResult eliminateInto(const EliminationJob& job, const EliminationProgress& progress) {
  EliminationResult result;
  result.chainOn = job.chainOn;
  result.chainFirst = job.chainFirst;
  result.chainLast = job.chainLast;
  size_t L = static_cast<size_t>(std::clamp(job.recordLength, 1, kMaxRecordLength));
  platform::BinaryFile old;
  platform::raiseIfFailed(old.open(job.dataPath, platform::BinaryFile::Mode::kReadOnly),
                          "open " + job.dataPath);
  std::vector<uint8_t> header(L, 0);
  size_t got = 0;
  platform::raiseIfFailed(old.readAt(0, header.data(), L, &got), "read " + job.dataPath);
  uint8_t countBytes[4] = {0, 0, 0, 0};
  std::memcpy(countBytes, header.data(), std::min<size_t>(4, L));
  double stored = mbfToDouble(countBytes);
  int32_t count = wholeNumber(std::clamp(stored, 0.0, static_cast<double>(kMaxEntryNumber)));
  // A count past the end of the file counts only the records the file holds: those behind
  // it would read as empty records with no information.
  int64_t size = 0;
  platform::raiseIfFailed(old.size(&size), "size " + job.dataPath);
  auto present = static_cast<int64_t>((std::max<int64_t>(size, 0) + L - 1) / L) - 1;
  count = static_cast<int32_t>(std::clamp<int64_t>(present, 0, count));
  result.count = count;

  size_t offset[kLineCount + 4] = {};
  for (int f = 1; f < kLineCount + 4; ++f) {
    offset[f] = offset[f - 1] + static_cast<size_t>(std::max(job.fieldWidth[f - 1], 0));
  }
  ChainPlan chain;
  if (job.chainOn) {
    chain = planChain(old, job, count, offset[kNextField], progress);
    result.chainOn = chain.exact;
    if (chain.exact) {
      result.chainFirst = chain.first;
      result.chainLast = chain.last;
    }
  }
  bool renumber = job.chainOn && chain.exact;

  platform::BinaryFile work;
  platform::raiseIfFailed(work.open(job.workPath, platform::BinaryFile::Mode::kCreateTrunc),
                          "open " + job.workPath);
  std::vector<uint8_t> out;
  out.reserve(kBlockBytes + L);
  int64_t written = 0;
  auto flushOut = [&] {
    platform::raiseIfFailed(work.writeAt(written, out.data(), out.size()), "write " + job.workPath);
    // The disk takes the file as it is written, so the flush before the switch is short.
    platform::raiseIfFailed(work.writeBackAlong(written, static_cast<int64_t>(out.size())),
                            "write " + job.workPath);
    written += static_cast<int64_t>(out.size());
    out.clear();
  };
  out.insert(out.end(), header.begin(), header.end());

  EntryScanner blocks;
  openEntries(blocks, old, L);
  std::vector<uint8_t> last(L, 0);  // the record buffer: the last record read
  int32_t lastDeleted = 0;
  int32_t w = 1;
  for (int32_t k = 1; k <= count; ++k) {
    const uint8_t* r = blocks.entry(k);
    if (recordIsExactlyDeleted(r)) {
      ++result.deleted;
      lastDeleted = k;
    } else {
      ++w;
      size_t at = out.size();
      out.insert(out.end(), r, r + L);
      if (renumber) {
        uint8_t* rec = out.data() + at;
        wholeToMbf(chain.next[static_cast<size_t>(k)], rec + offset[kNextField]);
        wholeToMbf(chain.previous[static_cast<size_t>(k)], rec + offset[kPreviousField]);
      }
      if (out.size() >= kBlockBytes) flushOut();
    }
    if (k == count) std::memcpy(last.data(), r, L);
    if (progress && (k % kShowEvery == 0 || k == count)) progress(k, lastDeleted);
  }
  if (result.deleted == 0) {
    // Nothing moves: the file and the chain stay as they are.
    result.chainOn = job.chainOn;
    result.chainFirst = job.chainFirst;
    result.chainLast = job.chainLast;
    work.close();
    std::remove(job.workPath.c_str());
    return result;
  }

  // The blank record: the record last read with status 0, line 1 "Blanked" and lines 2 to
  // 4 blank; its other fields keep what that record held.
  std::vector<uint8_t> blank = last;
  auto setField = [&](int f, std::string_view text) {
    size_t o = offset[f];
    size_t width = static_cast<size_t>(std::max(job.fieldWidth[static_cast<size_t>(f)], 0));
    if (o >= L) return;
    width = std::min(width, L - o);
    size_t n = std::min(width, text.size());
    std::memcpy(blank.data() + o, text.data(), n);
    std::memset(blank.data() + o + n, ' ', width - n);
  };
  std::memset(blank.data(), 0, std::min<size_t>(4, L));
  setField(1, "Blanked");
  for (int f = 2; f <= 4; ++f) setField(f, "");
  for (int32_t k = w + 1; k <= count + 1; ++k) {
    out.insert(out.end(), blank.begin(), blank.end());
    if (out.size() >= kBlockBytes) flushOut();
    if (job.blanking && (k % kShowEvery == 0 || k == count + 1)) job.blanking(k);
  }
  // The new count, and whatever the file held behind the old last entry.
  std::vector<uint8_t> newCount(4);
  doubleToMbf(w - 1, newCount.data());
  flushOut();
  platform::raiseIfFailed(work.writeAt(0, newCount.data(), std::min<size_t>(4, L)),
                          "write " + job.workPath);
  int64_t from = static_cast<int64_t>(count + 1) * static_cast<int64_t>(L);
  std::vector<uint8_t> tail(kBlockBytes);
  for (;;) {
    platform::raiseIfFailed(old.readAt(from, tail.data(), tail.size(), &got),
                            "read " + job.dataPath);
    if (got == 0) break;
    platform::raiseIfFailed(work.writeAt(from, tail.data(), got), "write " + job.workPath);
    from += static_cast<int64_t>(got);
  }
  platform::raiseIfFailed(work.close(), "close " + job.workPath);
  old.close();
  if (job.beforeReplace) job.beforeReplace();
  platform::Status replaced = platform::commitReplacement(job.workPath, job.dataPath);
  if (!replaced.ok()) {
    if (job.replaceFailed) job.replaceFailed();
    platform::raiseFault(replaced, "rename " + job.workPath);
  }
  result.rewritten = true;
  return result;
}

}  // namespace

EliminationResult eliminateDeletedEntries(const EliminationJob& job,
                                          const EliminationProgress& progress) {
  try {
    return eliminateInto(job, progress);
  } catch (...) {
    // A pass that failed (a full disk) leaves no work file behind.
    platform::removeHostFile(job.workPath);
    throw;
  }
}

namespace {

int textAttribute(UtilityContext ctx) {
  return Toolbox::makeAttribute(ctx.state.colours.textFore, ctx.state.colours.textBack);
}

// The answer to "Do you want to continue (Y/N)? ": a Y key or a left click on its Y goes on;
// a click on the N, a right click or another key does not; other clicks are ignored.
bool askToContinue(Toolbox& tb) {
  takePresses(tb, 0);
  takePresses(tb, 1);
  YesNoQuestion question;
  question.row = 8;
  question.yesColumns = {35};
  question.noColumns = {37};
  return askYesNo(tb, question) == YesNo::kYes;
}

}  // namespace

Next runEliminateDeleted(UtilityContext ctx) {
  Toolbox& tb = ctx.toolbox;
  platform::DosFiles& files = ctx.platform.files;
  int attr = textAttribute(ctx);
  const std::string& dataName = ctx.state.dataFileName;
  std::string dataPath = files.hostPath(dataName);

  EliminationJob job;
  job.dataPath = dataPath;
  job.workPath = files.hostPath(directoryPart(dataName) + kEliminationWorkFile);
  job.recordLength = ctx.catalog.recordLength;
  for (int f = 0; f < kLineCount + 4; ++f) {
    job.fieldWidth[static_cast<size_t>(f)] = ctx.catalog.lineLength[static_cast<size_t>(f)];
  }
  job.fieldWidth[0] = job.fieldWidth[kNextField] = job.fieldWidth[kPreviousField] =
      job.fieldWidth[kMemoField] = 4;
  job.chainOn = ctx.catalog.chainOn;
  job.chainFirst = ctx.catalog.chainFirst;
  job.chainLast = ctx.catalog.chainLast;

  int32_t count = std::max(readEntryCount(files, dataName), 0);
  tb.clearRectangle({1, 1, 25, 80}, attr);
  std::string band(20, static_cast<char>(177));
  tb.printAtPos(1, 1, band + " ELIMINATED DELETED ENTRIES " + band, attr);
  tb.printAtPos(5, 10, "This function will permanently erase deleted", attr);
  tb.printAtPos(6, 10,
                "entries from the " + dataName.substr(0, dataName.find('.')) +
                    formatNumber(count, " file with ####### entries."),
                attr);
  tb.printAtPos(8, 10, "Do you want to continue (Y/N)? ", attr);
  if (!askToContinue(tb)) return Next::kReload;
  tb.printAtPos(8, 41, "YES ", attr);

  // The open catalog's files and indexes are let go: the entries file is replaced under
  // them, and the reload opens the new one.
  ctx.catalogFiles.close();
  tb.printAtPos(12, 10, "Checking entry: ", attr);
  platform::Console& con = tb.console();
  uint32_t shownAt = con.ticks();
  auto progress = [&](int32_t k, int32_t lastDeleted) {
    tb.printAtPos(12, 27, plainNumber(k) + " ", attr);
    if (lastDeleted > 0)
      tb.printAtPos(14, 10, "Deleted entry: " + plainNumber(lastDeleted) + " ", attr);
    if (uint32_t now = con.ticks(); now != shownAt) {
      con.present();
      shownAt = now;
    }
  };
  std::string formatPath = files.hostPath(ctx.state.formatFileName);
  // The entries change only when the complete new file replaces the old. Just before, the
  // indexes are marked stale and the chain is switched off, so that a kill from then on
  // cannot leave a chain or an index naming the old numbers; until then both stand.
  job.beforeReplace = [&] {
    markCatalogIndexesStale(ctx, ctx.state.catalogName, ctx.catalog);
    if (job.chainOn) writeChainRecordTo(formatPath, ChainRecord{0, job.chainLast, job.chainFirst});
  };
  job.replaceFailed = [&] {
    if (job.chainOn) writeChainRecordTo(formatPath, ChainRecord{1, job.chainLast, job.chainFirst});
  };
  job.blanking = [&](int32_t k) {
    tb.printAtPos(14, 10, "Blanking entry: " + plainNumber(k) + "           ", attr);
    if (uint32_t now = con.ticks(); now != shownAt) {
      con.present();
      shownAt = now;
    }
  };
  EliminationResult result = eliminateDeletedEntries(job, progress);
  if (result.rewritten) {
    tb.printAtPos(14, 10, "Blanking entry: " + plainNumber(result.count + 1) + "           ", attr);
    if (job.chainOn) {
      writeChainRecordTo(
          formatPath, ChainRecord{result.chainOn ? 1.0 : 0.0, result.chainLast, result.chainFirst});
    }
    remakeIndexes(ctx, ctx.state.catalogName);
  }

  tb.printAtPos(16, 10, formatNumber(result.deleted, "There were ######, entries deleted."), attr);
  // The indexes were made again above: there is nothing left to suggest about them.
  if (result.rewritten && ctx.catalog.hasIndexedLine) {
    tb.printAtPos(17, 10, "The indexes of the catalog have been made again.", attr);
  }
  tb.printAtPos(19, 20, "Push any key to continue... ", attr);
  waitKeyOrButton(tb);
  return Next::kReload;
}

}  // namespace vlm::utilities
