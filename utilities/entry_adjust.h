// Rewriting every entry of a catalog into a new record layout when line lengths change.
//
// The new entries file is built under a work name beside the catalog's own files, flushed
// to disk and only then renamed over <catalog>.DAT, so whatever happens meanwhile (a stop,
// a crash, a power cut) the catalog is either the old one or the new one, whole.
#ifndef VLM_UTILITIES_ENTRY_ADJUST_H_
#define VLM_UTILITIES_ENTRY_ADJUST_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "catalog/files/catalog_description.h"

namespace vlm::utilities {

// The name of the work file, in the catalog's directory.
inline constexpr const char* kWorkFileName = "LINELGTH.DAT";

using LineLengths = std::array<int, kLineCount + 1>;  // [1..21]; 0 = line absent

struct AdjustJob {
  std::string dataPath;  // host path of <catalog>.DAT
  std::string workPath;  // host path of the work file (same folder)
  LineLengths oldLength{};
  int oldRecordLength = kProvisionalRecordLength;
  LineLengths newLength{};
};

enum class AdjustOutcome { kAdjusted, kStopped };

// Called with each entry number before that entry is copied and the entry count; returning
// false stops the adjustment and leaves the old entries file untouched (the work file stays
// behind and is emptied by the next adjustment).
using AdjustProgress = std::function<bool(int32_t entry, int32_t count)>;

// Copies the header (with the new lengths and record length) and every entry: the status,
// each line (cut on the right when the new line is shorter, padded with spaces when it is
// longer) and the next, previous and memo fields. File failures raise a Fault.
AdjustOutcome adjustEntries(const AdjustJob& job, const AdjustProgress& progress);

// The byte widths of the 25 fields of an entry record in a layout (status, lines 1..21,
// next, previous, memo).
std::array<int, kLineCount + 4> fieldWidths(const LineLengths& length);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_ENTRY_ADJUST_H_
