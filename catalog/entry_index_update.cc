#include "catalog/entry_index_update.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalog/entry_context.h"
#include "desk/problem_report.h"
#include "frame/state/next.h"
#include "frame/toolbox/input_wait.h"
#include "index/dbase/db_status.h"
#include "index/index_keys.h"
#include "index/index_names.h"
#include "index/index_stale.h"
#include "platform/disk_space.h"

namespace vlm {
namespace {

// A kit status the save cannot leave unsaid: the index problem report in a window.
void reportIndexProblem(EntryContext ctx, int status) {
  Toolbox& tb = ctx.toolbox;
  tb.openPopup(kMessageRect);
  tb.locate(10, 17);
  showProblemReport(ctx, kIndexProblem, status);
  tb.printAtPos(13, 17, " Push any key... ", 7);
  forgetClicks(tb);
  waitKeyOrClick(tb);
  tb.closePopup();
}

}  // namespace

bool catalogHasIndexedLine(const CatalogDescription& catalog) {
  for (int line = 1; line <= kLineCount; ++line) {
    if (isIndexedLine(catalog, line)) return true;
  }
  return false;
}

std::set<int> markSavedIndexes(EntryContext ctx) {
  const std::set<int> already = staleIndexLines(ctx.platform.files, ctx.state.catalogName);
  std::set<int> lines;
  for (int line = 1; line <= kLineCount; ++line) {
    if (!isIndexedLine(ctx.catalog, line)) continue;
    if (ctx.indexes.handle[static_cast<size_t>(line)] == 0 || already.count(line) > 0) continue;
    lines.insert(line);
  }
  if (lines.empty()) return lines;
  platform::Status marked = markIndexesStale(ctx.platform.files, ctx.state.catalogName, lines);
  if (!marked.ok()) platform::raiseFault(marked, "marking the indexes");
  return lines;
}

void clearSavedIndexes(EntryContext ctx, const std::set<int>& lines) {
  // A mark that cannot be cleared only has the index filled again at the next load.
  for (int line : lines) (void)clearIndexStale(ctx.platform.files, ctx.state.catalogName, line);
}

IndexUpdate updateEntryIndexes(EntryContext ctx, int32_t e, const Entry* before,
                               const Entry& after) {
  dbase::DbKit& kit = ctx.indexes.kit;
  struct Done {
    int16_t handle;
    std::string oldKey;  // empty: none was removed
    std::string newKey;
  };
  std::vector<Done> done;
  for (int line = 1; line <= kLineCount; ++line) {
    if (!isIndexedLine(ctx.catalog, line)) continue;
    int16_t handle = ctx.indexes.handle[static_cast<size_t>(line)];
    if (handle == 0) continue;  // the index is not open (a missing or failed index)
    int16_t status = 0;
    Done step{handle, {}, buildIndexKey(ctx.catalog, line, after)};
    if (before != nullptr) {
      std::string oldKey = buildIndexKey(ctx.catalog, line, *before);
      kit.indexDeleteKey(handle, status, oldKey, e);
      // An entry that never reached the index (made before it was built) has no key there.
      if (status == 0) step.oldKey = oldKey;
      if (status != 0 && status != dbase::kDbKeyNotFound) reportIndexProblem(ctx, status);
    }
    kit.indexAddKey(handle, status, step.newKey, e);
    if (status == 0) {
      done.push_back(std::move(step));
      continue;
    }
    // The key did not go in: the indexes are given back their old keys.
    int16_t undo = 0;
    if (!step.oldKey.empty()) kit.indexAddKey(handle, undo, step.oldKey, e);
    for (auto d = done.rbegin(); d != done.rend(); ++d) {
      kit.indexDeleteKey(d->handle, undo, d->newKey, e);
      if (!d->oldKey.empty()) kit.indexAddKey(d->handle, undo, d->oldKey, e);
    }
    IndexUpdate failed{false, platform::diskIsFull(ctx.platform.files.hostPath(
                                  indexFileName(ctx.state.catalogName, line)))};
    if (!failed.diskFull) reportIndexProblem(ctx, status);
    return failed;
  }
  return {};
}

}  // namespace vlm
