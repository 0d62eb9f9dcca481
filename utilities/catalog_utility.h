// The catalog utility entry: one operation, a utility code, the matching utility. Also the
// catalog file list the choosing utilities share, and the catalog rename.
//
// Utility codes:
//   0         choose another catalog
//   1         dBase file import
//   10        delete a catalog
//   160, 170  catalog copy (target, source)
//   180       catalog format set-up
//   192, 292  choose / delete a report format
#ifndef VLM_UTILITIES_CATALOG_UTILITY_H_
#define VLM_UTILITIES_CATALOG_UTILITY_H_

#include <string>
#include <vector>

#include "frame/state/next.h"
#include "frame/state/request_codes.h"
#include "utilities/utility_context.h"

namespace vlm::utilities {

// Runs the utility of a code and says where the program goes next: kReload after choosing
// or deleting a catalog, kRestart after the format set-up; for the report formats kKeyLoop
// once a name was set (kMainScreen when the user left with ESC) and kRedrawKeyBar after a
// delete. Codes whose utility this module
// does not hold return kKeyLoop at once, having done nothing.
Next runCatalogUtility(UtilityContext ctx, int code);

// The files a catalog list is made of: the directory they are in, the bare names (without
// extension, element 0 unused) and the display lines of the pick list (the name padded to
// 13 characters, then the file size in the plain number form).
struct FileList {
  std::string directory;
  std::vector<std::string> names{""};
  std::vector<std::string> lines{""};
  int count() const { return static_cast<int>(names.size()) - 1; }
};

// Clears the screen, shows the directory of the current catalog, counts the files there
// ("*.DAT", or "*.DBF" for code 1) and shows the count (or "No catalog files found.").
FileList buildFileList(UtilityContext ctx, int code);
// The same, for the files of a given directory ("C:", "A:\\COLL\\").
FileList buildFileListIn(UtilityContext ctx, int code, const std::string& directory);

// Renames the current catalog: its .DAT, .SET, .MCR and .MEM files and the index file of
// every indexed line, after asking for the new name. Returns kRestart when it renamed,
// kMainScreen when it did not.
Next renameCatalog(UtilityContext ctx);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_CATALOG_UTILITY_H_
