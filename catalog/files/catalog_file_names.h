// The file names of a catalog, from its name (which may hold a drive and directory):
// A:\COLL\VIDEOS gives A:\COLL\VIDEOS.SET, .DAT, .MEM and .MCR. Every module that opens,
// creates, renames or deletes a catalog's files takes their names from here; the index
// files' names come from indexFileName (index/index_names.h).
#ifndef VLM_CATALOG_FILES_CATALOG_FILE_NAMES_H_
#define VLM_CATALOG_FILES_CATALOG_FILE_NAMES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vlm {

// The .SET and .DAT names are made from the name cut before its first space and before the
// first dot of its name proper (a dot in a folder name stays); the .MEM and .MCR names
// from the whole name.
struct CatalogFileNames {
  std::string formatFileName;
  std::string dataFileName;
  std::string memoFileName;
  std::string macroFileName;
};
CatalogFileNames catalogFileNames(std::string_view name);

// The name the .SET and .DAT names are made from: the name cut before its first space and
// before the first dot of its name proper ("A:\COLL.OLD\VIDEOS.V1" gives "A:\COLL.OLD\VIDEOS").
std::string catalogBaseName(std::string_view name);

// The name of the catalog's report format (kept in its format file) and the name of the
// format's file.
// Only this many characters of a format name name its file.
inline constexpr size_t kFormatFileNameLength = 8;

// A name a report format may have: it passes the file name check and holds no ":", "\"
// or ".". Blanks are refused by the file name check.
bool isValidReportFormatName(std::string_view name);

// The name a stored or typed format name stands for: trailing spaces cut, then its first 8
// characters; "STANDARD" when that is not a valid report format name.
std::string reportFormatName(std::string_view name);

// The file of a format: reportFormatName(name) + ".FMT".
std::string reportFormatFileName(std::string_view name);

}  // namespace vlm

#endif  // VLM_CATALOG_FILES_CATALOG_FILE_NAMES_H_
