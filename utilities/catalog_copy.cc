#include "utilities/catalog_copy.h"

#include <set>

#include "catalog/files/catalog_file_names.h"
#include "catalog/files/open_catalog.h"
#include "frame/state/next.h"
#include "frame/text/number_format.h"
#include "index/catalog_indexes.h"
#include "index/index_messages.h"
#include "index/index_names.h"
#include "index/index_stale.h"
#include "index/rebuild_indexes.h"
#include "platform/binary_file.h"
#include "platform/fault.h"
#include "platform/file_copy.h"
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

void markCatalogIndexesStale(const platform::DosFiles& files, const std::string& catalog,
                             const CatalogDescription& description) {
  std::set<int> lines;
  for (int line = 1; line <= kLineCount; ++line) {
    if (isIndexedLine(description, line)) lines.insert(line);
  }
  if (lines.empty()) return;
  platform::raiseIfFailed(markIndexesStale(files, catalog, lines),
                          "mark " + staleMarkFileName(catalog));
}

void markCatalogIndexesStale(UtilityContext ctx, const std::string& catalog,
                             const CatalogDescription& description) {
  markCatalogIndexesStale(ctx.platform.files, catalog, description);
}

namespace {

// The description of a catalog as its files give it (nothing is created).
CatalogDescription describeCatalog(const platform::DosFiles& files, const std::string& catalog) {
  CatalogDescription description;
  const CatalogFileNames own = catalogFileNames(catalog);
  if (!files.exists(own.formatFileName) || !files.exists(own.dataFileName)) return description;
  OpenCatalog open;
  readCatalog(open, files, own.formatFileName, own.dataFileName, description);
  open.close();
  return description;
}

}  // namespace

void removeWorkFiles(const platform::DosFiles& files, const std::string& target) {
  const CatalogFileNames own = catalogFileNames(target);
  platform::removeHostFile(files.hostPath(workFileName(own.formatFileName)));
  platform::removeHostFile(files.hostPath(workFileName(own.dataFileName)));
}

std::string beginAppend(const platform::DosFiles& files, const std::string& target,
                        bool newTarget) {
  const std::string targetData = catalogFileNames(target).dataFileName;
  const std::string work = files.hostPath(workFileName(targetData));
  if (!newTarget) {
    platform::CopyResult copied = platform::copyHostFile(files.hostPath(targetData), work);
    if (!copied.ok()) removeWorkFiles(files, target);
    platform::raiseIfFailed(copied.status, "copy " + targetData);
  }
  return work;
}

void commitAppend(const platform::DosFiles& files, EntryAppender& appender, bool newTarget,
                  const std::string& target) {
  try {
    appender.finish();
    // The entries change under the target's indexes only when its new entries file is put
    // in place: they are marked stale before.
    markCatalogIndexesStale(files, target, describeCatalog(files, target));
    if (newTarget) {
      commitNewTarget(files, target);
    } else {
      const std::string data = catalogFileNames(target).dataFileName;
      platform::raiseIfFailed(
          platform::commitReplacement(files.hostPath(workFileName(data)), files.hostPath(data)),
          "rename " + workFileName(data));
    }
  } catch (...) {
    removeWorkFiles(files, target);
    throw;
  }
}

void finishCopy(UtilityContext ctx, EntryAppender& appender, bool newTarget,
                const std::string& target) {
  commitAppend(ctx.platform.files, appender, newTarget, target);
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
    // Nothing is copied: a new target's files, made when the screen opened, go again.
    if (newTarget) removeWorkFiles(files, target);
    return Next::kReload;
  }
  screen.showCopying();
  try {
    // The entries are appended to a copy of the target's entries file, which replaces it
    // only when every entry is copied: a kill or a full disk leaves the target as it was.
    EntryAppender appender(beginAppend(files, target, newTarget), to.length, to.recordLength,
                           to.count);
    CopyJob job;
    job.sourcePath = files.hostPath(catalogFileNames(source).dataFileName);
    job.sourceLength = from.length;
    job.sourceRecordLength = from.recordLength;
    // A catalog copied onto itself copies the entries it had when copying began.
    job.sourceCount = entriesPresent(files, from);
    job.map = screen.map();
    copyEntries(job, appender, [&](int32_t count) { return screen.progress(count); });
    finishCopy(ctx, appender, newTarget, target);
  } catch (...) {
    removeWorkFiles(files, target);
    throw;
  }
  return Next::kReload;
}

}  // namespace vlm::utilities
