#include "index/index_actions.h"

#include "desk/problem_report.h"
#include "frame/state/next.h"
#include "index/index_context.h"
#include "index/rebuild_indexes.h"

namespace vlm {

Next makeNewIndexes(IndexContext app) {
  rebuildIndexes(app.toolbox, app.indexes, app.catalog, app.catalogFiles, app.state.catalogName,
                 app.state.dataFileName,
                 [&app](int status) { showProblemReport(app, kIndexProblem, status); });
  return Next::kMainScreen;
}

IndexOpenResult openIndexesOfCatalog(IndexContext app) {
  return openCatalogIndexes(app.toolbox, app.indexes, app.catalog, app.state.catalogName,
                            app.state.dataFileName);
}

void closeIndexesOfCatalog(IndexContext app) { closeCatalogIndexes(app.indexes); }

}  // namespace vlm
