// Names of a catalog's index files and the check of the catalog name.
#ifndef VLM_INDEX_INDEX_NAMES_H_
#define VLM_INDEX_INDEX_NAMES_H_

#include <string>
#include <string_view>

namespace vlm {

// The index file of line 1..21: the catalog name without its extension, its name proper
// (after the last ":" or "\") padded with "X" to 8 characters, the last two replaced by the
// line number: CATALOG line 1 gives CATALO01.NDX, BOOKS line 12 BOOKSX12.NDX. A drive and
// folder in front of the name are kept.
std::string indexFileName(std::string_view catalogName, int line);

// True when the name proper of a file name (extension removed) holds a digit 1 to 9; such
// a catalog is refused when its indexes are opened, as its index names would clash.
bool catalogNameHasDigit(std::string_view fileName);

}  // namespace vlm

#endif  // VLM_INDEX_INDEX_NAMES_H_
