// Eliminating deleted entries: every entry whose status is exactly 9 is squeezed out of the
// entries file in one pass; the others move down over the gaps, keeping their order, and
// get the numbers 1 to N - D. Behind the new last entry, records up to the old last entry
// become "Blanked" records; the file does not shrink.
//
// The kept entries are written to a work file beside the catalog, which is flushed and
// renamed over the entries file only when complete: a crash leaves the old file or the new
// one, whole. When the sort chain is on, the next and previous fields of the kept entries
// and the chain's first and last entry are renumbered in the same pass (a chain that passes
// through deleted entries is closed over them), or the chain is switched off when its links
// cannot be followed (a number outside the entries, a loop).
#ifndef VLM_UTILITIES_ELIMINATE_DELETED_H_
#define VLM_UTILITIES_ELIMINATE_DELETED_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "catalog/files/catalog_description.h"
#include "frame/state/next.h"
#include "utilities/utility_context.h"

namespace vlm::utilities {

inline constexpr const char* kEliminationWorkFile = "ELIMINAT.DA$";

struct EliminationJob {
  std::string dataPath;  // host path of <catalog>.DAT
  std::string workPath;  // host path of the work file, in the same folder
  int recordLength = kProvisionalRecordLength;
  std::array<int, kLineCount + 4> fieldWidth{};  // status, lines 1..21, next, previous, memo
  // The sort chain as format record 26 holds it; renumbered when on.
  bool chainOn = false;
  int32_t chainFirst = 1;
  int32_t chainLast = 1;
  // Called when the work file is complete, just before it replaces the entries file (what
  // must be on disk before the entries change: the indexes marked stale, the chain off), and
  // when that replacement then fails (to put it back).
  std::function<void()> beforeReplace;
  std::function<void()> replaceFailed;
  // Called with the record being blanked (every so many and the last) while the records
  // behind the last kept entry are blanked.
  std::function<void(int32_t record)> blanking;
};

struct EliminationResult {
  int32_t count = 0;    // N, the entries before
  int32_t deleted = 0;  // D
  bool rewritten = false;
  // The chain afterwards: still on (with its new first and last entry) or switched off.
  bool chainOn = false;
  int32_t chainFirst = 1;
  int32_t chainLast = 1;
};

// Called with the entry being checked (every so many entries and the last) and the number
// of the last deleted entry found so far (0 when none).
using EliminationProgress = std::function<void(int32_t entry, int32_t lastDeleted)>;

// The pass. With no deleted entry nothing is written. File failures raise a Fault; the
// entries file is then as it was and the work file is removed.
EliminationResult eliminateDeletedEntries(const EliminationJob& job,
                                          const EliminationProgress& progress);

// The Utilities menu item on the open catalog: the question, the pass with its counters,
// the chain record, the indexes made anew and the closing message. Returns kReload.
Next runEliminateDeleted(UtilityContext ctx);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_ELIMINATE_DELETED_H_
