/*
 * Passes the index procedures the parts of the context they need, and keeps no state between
 * calls.
 */
#include "index/index_actions.h"

#include "desk/problem_report.h"
#include "frame/state/next.h"
#include "index/index_context.h"
#include "index/rebuild_indexes.h"

namespace vlm {

Next makeNewIndexes(IndexContext ctx) {
  // The result is dropped: a declined, stopped or failed rebuild leads back to the main screen
  // just as a finished one does.
  rebuildIndexes(ctx.toolbox, ctx.indexes, ctx.catalog, ctx.catalogFiles, ctx.state.catalogName,
                 ctx.state.dataFileName,
                 [&ctx](int status) { showProblemReport(ctx, kIndexProblem, status); });
  return Next::kMainScreen;
}

IndexOpenResult openIndexesOfCatalog(IndexContext ctx) {
  return openCatalogIndexes(ctx.toolbox, ctx.indexes, ctx.catalog, ctx.state.catalogName,
                            ctx.state.dataFileName);
}

void closeIndexesOfCatalog(IndexContext ctx) { closeCatalogIndexes(ctx.indexes); }

}  // namespace vlm
