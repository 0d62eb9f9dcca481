#include "utilities/catalog_copy.h"

#include "catalog/files/catalog_file_names.h"
#include "catalog/files/open_catalog.h"
#include "frame/state/next.h"
#include "frame/text/number_format.h"
#include "index/catalog_indexes.h"
#include "index/index_messages.h"
#include "index/index_names.h"
#include "index/rebuild_indexes.h"
#include "platform/scratch_file.h"
#include "utilities/catalog_utility.h"
#include "utilities/file_choice.h"

namespace vlm::utilities {

int16_t makeCatalogIndexesAnew(dbase::DbKit& kit, const platform::DosFiles& files,
                               const std::string& catalog, const IndexWatch& watch) {
  const CatalogFileNames own = catalogFileNames(catalog);
  if (catalogNameHasDigit(own.dataFileName)) return 0;
  OpenCatalog open;
  CatalogDescription description;
  readCatalog(open, files, own.formatFileName, own.dataFileName, description);
  IndexProgress progress = watch ? watch(description) : IndexProgress{};
  int16_t status = makeIndexesAnew(kit, description, open, catalog, progress);
  open.close();
  // The memory the keys took goes back to the system.
  platform::releaseFreeMemory();
  return status;
}

void remakeIndexes(UtilityContext ctx, const std::string& catalog) {
  // A name with a digit is refused when its indexes are opened; its index file names could
  // be another catalog's.
  if (catalogNameHasDigit(catalogFileNames(catalog).dataFileName)) return;
  closeCatalogIndexes(ctx.indexes);
  // The work shows in a window of its own, as Make new indexes shows it, which goes when
  // the indexes are made.
  Toolbox& tb = ctx.toolbox;
  bool shown = false;
  int shownLine = 0;
  int16_t status = makeCatalogIndexesAnew(
      ctx.indexes.kit, ctx.platform.files, catalog,
      [&](const CatalogDescription& description) -> IndexProgress {
        shown = description.hasIndexedLine;
        if (shown) {
          tb.openPopup(kMessageRect);
          tb.printAtPos(7, 29, "[ MAKE NEW INDEXES ]", kIndexTextAttribute);
        }
        return [&tb, &description, &shownLine](int line, int64_t done) {
          if (line != shownLine) {
            shownLine = line;
            tb.printAtPos(10, 20,
                          "Indexing " + description.lineTitle[static_cast<size_t>(line)] +
                              std::string(10, ' '),
                          kIndexTextAttribute);
          }
          tb.printAtPos(
              12, 20, "Entry number: " + formatNumber(static_cast<double>(done), "########,") + " ",
              kIndexTextAttribute);
          tb.console().present();
        };
      });
  if (shown) tb.closePopup();
  if (status != 0) showIndexStatusWindow(ctx.toolbox, status);
}

void finishCopy(UtilityContext ctx, EntryAppender& appender, bool newTarget,
                const std::string& target) {
  appender.finish();
  if (newTarget) commitNewTarget(ctx.platform.files, target);
  remakeIndexes(ctx, target);
}

Next runCatalogCopy(UtilityContext ctx, int code) {
  platform::DosFiles& files = ctx.platform.files;
  std::string source;
  if (code == kCopySource) {
    if (!chooseFile(ctx, FileRole::kCopySource, &source)) return Next::kReload;
  } else {
    source = ctx.state.catalogName;
  }
  std::string target;
  if (!chooseFile(ctx, FileRole::kCopyTarget, &target)) return Next::kReload;

  CopyScreen screen(ctx, false);
  screen.drawHeader("From - ", source, "To - ", target);
  CatalogSide from = readCatalogSide(files, source);
  SourceLines lines;
  lines.title = from.title;
  for (int n = 1; n <= kLineCount; ++n) {
    lines.length[static_cast<size_t>(n)] = from.length[static_cast<size_t>(n)];
  }
  lines.count = from.count;
  screen.drawSource(lines);

  CatalogSide to = readCatalogSide(files, target);
  bool newTarget = !hasValidHeader(to);
  if (newTarget) to = makeNewTarget(files, target, from.title, from.length);
  screen.drawTarget(to);

  if (!screen.chooseMapping()) {
    // The new target was made when the screen opened; it stays, without entries.
    if (newTarget) commitNewTarget(files, target);
    return Next::kReload;
  }
  screen.showCopying();
  const std::string targetData = catalogFileNames(target).dataFileName;
  std::string targetPath = files.hostPath(newTarget ? workFileName(targetData) : targetData);
  EntryAppender appender(targetPath, to.length, to.recordLength, to.count);
  CopyJob job;
  job.sourcePath = files.hostPath(catalogFileNames(source).dataFileName);
  job.sourceLength = from.length;
  job.sourceRecordLength = from.recordLength;
  // A catalog copied onto itself copies the entries it had when copying began.
  job.sourceCount = entriesPresent(files, from);
  job.map = screen.map();
  copyEntries(job, appender, [&](int32_t count) { return screen.progress(count); });
  finishCopy(ctx, appender, newTarget, target);
  return Next::kReload;
}

}  // namespace vlm::utilities
