// What the entry screen tells of each entry it loads and shows: the running totals add it.
// The entry screen owns this interface; the report module implements it
// (report/report_walk_outputs.h) and programs/ sets it in the entry screen's links. With
// none set the entry screen adds nothing.
#ifndef VLM_CATALOG_SHOWN_ENTRY_TOTALS_H_
#define VLM_CATALOG_SHOWN_ENTRY_TOTALS_H_

#include "frame/state/next.h"

namespace vlm {

class ShownEntryTotals {
 public:
  virtual ~ShownEntryTotals() = default;

  virtual void addShownEntry() {}
};

// The walk under way when an entry it shows is saved: the index position of the
// alphabetical listings and searches put back, and the listing sent to a device going on.
// The entry screen owns this interface; the searches implement it (search/search_hooks.h).
class WalkAfterSave {
 public:
  virtual ~WalkAfterSave() = default;

  virtual void restoreIndexPosition() {}
  virtual Next continueOutput() = 0;
};

// What the entry screen keeps in the program state of the features it tells.
struct EntryScreenLinks {
  ShownEntryTotals* totals = nullptr;  // the running totals each entry shown adds to
  WalkAfterSave* walk = nullptr;       // the walk an entry saved during it goes on with
};

}  // namespace vlm

#endif  // VLM_CATALOG_SHOWN_ENTRY_TOTALS_H_
