// Reserving space: blank records appended behind the last entry of the open catalog, so
// that the disk space for a number of future entries is taken at once. The entry count does
// not change.
#ifndef VLM_UTILITIES_RESERVE_SPACE_H_
#define VLM_UTILITIES_RESERVE_SPACE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "catalog/files/catalog_description.h"
#include "frame/state/next.h"
#include "utilities/utility_context.h"

namespace vlm::utilities {

// The number a typed text stands for: its leading digits (0 when it does not start with
// one), at most kMaxEntryNumber.
int32_t reservedNumber(std::string_view typed);

// Writes blank records (every field of the entry record blanks) for entries first ..
// first + n - 1 of an entries file, a large block at a time. `progress` is called with the
// last entry written every block; returning false stops there. Returns the entries written.
// File failures raise a Fault.
int32_t writeBlankRecords(const std::string& hostPath, const CatalogDescription& layout,
                          int32_t first, int32_t n,
                          const std::function<bool(int32_t entry)>& progress);

// The Utilities menu item: the window, the number typed, the records written. Returns
// kMainScreen.
Next runReserveSpace(UtilityContext ctx);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_RESERVE_SPACE_H_
