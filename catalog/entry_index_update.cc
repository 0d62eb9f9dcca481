#include "catalog/entry_index_update.h"

#include <string>

#include "catalog/entry_context.h"
#include "desk/problem_report.h"
#include "frame/state/next.h"
#include "frame/toolbox/input_wait.h"
#include "index/dbase/db_status.h"
#include "index/index_keys.h"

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

Next updateEntryIndexes(EntryContext ctx, int32_t e, const Entry* before, const Entry& after) {
  dbase::DbKit& kit = ctx.indexes.kit;
  for (int line = 1; line <= kLineCount; ++line) {
    if (!isIndexedLine(ctx.catalog, line)) continue;
    int16_t handle = ctx.indexes.handle[static_cast<size_t>(line)];
    if (handle == 0) continue;  // the index is not open (a missing or failed index)
    int16_t status = 0;
    if (before != nullptr) {
      kit.indexDeleteKey(handle, status, buildIndexKey(ctx.catalog, line, *before), e);
      // An entry that never reached the index (made before it was built) has no key there.
      if (status != 0 && status != dbase::kDbKeyNotFound) reportIndexProblem(ctx, status);
    }
    kit.indexAddKey(handle, status, buildIndexKey(ctx.catalog, line, after), e);
    if (status != 0) reportIndexProblem(ctx, status);
  }
  return Next::kKeyLoop;
}

}  // namespace vlm
