// Choosing the catalogs of the catalog copy and the table of the dBase import: the pick
// list of the files found, or a typed drive, path and name.
#ifndef VLM_UTILITIES_FILE_CHOICE_H_
#define VLM_UTILITIES_FILE_CHOICE_H_

#include <string>
#include <string_view>

#include "utilities/utility_context.h"

namespace vlm::utilities {

enum class FileRole {
  kCopySource,  // a catalog to copy from; it must exist
  kCopyTarget,  // a catalog to copy to; it need not exist
  kDbaseTable,  // a .DBF file to import, or a .CSV file typed by name; it must exist
};

// True for a name whose extension is .CSV (either case): comma-separated text the dBase
// import reads as a table.
bool isCsvFileName(std::string_view name);

// Shows the list (or, without files, the typed entry) and gives the chosen name without
// extension (a .CSV file keeps its extension), its directory in front; a catalog's name is also cut
// at a space, as the program does when it opens a catalog (catalogBaseName). A source or table that
// does not exist is reported and the choice starts again in the directory of the name. False when
// the user left with ESC.
bool chooseFile(UtilityContext ctx, FileRole role, std::string* name);

// Waits for a key or a mouse button; returns the key, "" for a left click and "\x1b" for a
// right click.
std::string waitKeyOrButton(Toolbox& tb);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_FILE_CHOICE_H_
