// What the searches and listings keep between the passes of the key loop: which walk runs,
// where it stands, the search line and the starting point of the index walks.
#ifndef VLM_SEARCH_SEARCH_STATE_H_
#define VLM_SEARCH_SEARCH_STATE_H_

#include <cstdint>
#include <string>

#include "catalog/files/entry_scanner.h"

namespace vlm {

class WalkOutputs;

enum class Walk {
  kNone,
  kSequential,    // the scan for the criteria typed into the form (F8)
  kIndex,         // the search through the search line's index (F6)
  kAlphabetical,  // every active entry in the order of the search line's index
  kGlobal,        // one text looked for in every line
  kRange,         // every entry from a first to a last entry number
  kDeleted,       // from one deleted entry to the next
};

struct SearchState {
  Walk walk = Walk::kNone;
  // Where the walks' entries go besides the monitor (programs/ sets it); none: nowhere.
  WalkOutputs* outputs = nullptr;
  // The line under the edit position when the walk started, and what was typed into it.
  int searchLine = 1;
  std::string searchLineCriterion;

  // Entry-number walks: the next entry to examine, the first entry and the end.
  int32_t nextEntry = 1;
  int32_t startEntry = 1;
  int32_t lastEntry = 0;
  bool backwards = false;  // set by the last key: F1 backwards, anything else forwards

  // Chain order: the entry last read and its previous field.
  int32_t chainPrevious = 0;
  int32_t chainExamined = 0;
  bool chainEnded = false;  // the entry last examined is the chain's last one
  int32_t chainSteps = 0;   // entries read since the scan last resumed (a damaged chain ends)
  int32_t shownEntry = 0;   // the match shown on the form
  int32_t lastExamined = 0;

  // Index walks: the key and record number the line's index stands on.
  std::string indexKey;
  double indexRecord = 0;
  bool indexPositioned = false;  // the index stands on indexKey / indexRecord
  bool firstCandidate = false;   // the next index step tests the current key, not the next
  bool examineCurrent = false;   // the next forward step takes the current key (after a save)
  int startPointLine = 0;        // the line whose index holds the starting point
  bool startPointRequested = false;
  bool startPointSet = false;

  std::string globalText;      // kept until the next global search
  int32_t quickViewAdded = 0;  // entries the walk put into the quick view
  bool dbaseOpen = false;      // the walk's dBase table is open
  bool readAheadOn = false;    // an index walk reads the entries of its next keys ahead

  // The entries file, read a block at a time while the walk examines entries.
  EntryScanner scanner;
};

}  // namespace vlm

#endif  // VLM_SEARCH_SEARCH_STATE_H_
