// The catalog copy: all entries of one catalog appended to another, line by line as the
// user maps them. A target that does not exist yet, or has no valid header, is made with
// the source's format. The entries go to a work file beside the target's entries file (a
// copy of it, for a target that exists) that replaces it only when complete, so that a kill
// or a full disk leaves the target as it was or with every entry copied. Afterwards the
// target's indexes are made anew, so that index searches find the copied entries; they are
// marked stale from just before the entries file is replaced until then.
#ifndef VLM_UTILITIES_CATALOG_COPY_H_
#define VLM_UTILITIES_CATALOG_COPY_H_

#include <functional>
#include <string>

#include "catalog/files/catalog_description.h"
#include "frame/state/next.h"
#include "index/dbase/db_kit.h"
#include "index/rebuild_indexes.h"
#include "platform/dos_files.h"
#include "utilities/copy_entries.h"
#include "utilities/copy_screen.h"
#include "utilities/utility_context.h"

namespace vlm::utilities {

// Code 170: the user chooses the source, then the target. Code 160: the target only, the
// current catalog being the source. Returns kReload.
Next runCatalogCopy(UtilityContext ctx, int code);

// The work file entries are appended to (a host path): for a target that exists, a copy of
// its entries file. Host failures raise a Fault, the work files removed.
std::string beginAppend(const platform::DosFiles& files, const std::string& target, bool newTarget);
// The count written behind the entries appended to the target's work file, the target's
// indexes marked stale and the work files put in place (a new target's format file first),
// without a screen. A failure removes the work files, leaves the target as it was and
// raises the Fault again.
void commitAppend(const platform::DosFiles& files, EntryAppender& appender, bool newTarget,
                  const std::string& target);
// Removes the work files of a target (<target>.SE$ and <target>.DA$).
void removeWorkFiles(const platform::DosFiles& files, const std::string& target);

// What follows the copying loop (the dBase import's too): the count written behind the
// entries appended to the target's work file, the target's indexes marked stale, the work
// files put in place (a new target's format file first) and the indexes made anew. A
// failure removes the work files and leaves the target as it was.
void finishCopy(UtilityContext ctx, EntryAppender& appender, bool newTarget,
                const std::string& target);

// Makes the indexes of a catalog anew after its entries changed, without a screen: 0, or
// the first kit status that was not 0. A catalog whose name holds a digit has no indexes
// (its index files' names could be another catalog's).
// `watch`, when given, sees the catalog's description before the work starts and gives what
// shows its progress.
using IndexWatch = std::function<IndexProgress(const CatalogDescription& catalog)>;
int16_t makeCatalogIndexesAnew(dbase::DbKit& kit, const platform::DosFiles& files,
                               const std::string& catalog, const IndexWatch& watch = {});

// Makes the indexes of a catalog anew after its entries changed (the open catalog's index
// handles are closed first: the catalog may be the open one; the reload opens them again).
// A kit failure is shown in the index status window.
void remakeIndexes(UtilityContext ctx, const std::string& catalog);

// Marks the indexes of a catalog's indexed lines stale, on disk, before its entries file
// changes under them: until remakeIndexes has made each anew, none is used. Host failures
// raise a Fault.
void markCatalogIndexesStale(UtilityContext ctx, const std::string& catalog,
                             const CatalogDescription& description);
void markCatalogIndexesStale(const platform::DosFiles& files, const std::string& catalog,
                             const CatalogDescription& description);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_CATALOG_COPY_H_
