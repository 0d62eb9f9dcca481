// What the entry screen tells of each entry it loads and shows: the running totals add it.
// The entry screen owns this interface; the report module implements it
// (report/report_walk_outputs.h) and programs/ sets it in the entry screen's links. With
// none set the entry screen adds nothing.
#ifndef VLM_CATALOG_SHOWN_ENTRY_TOTALS_H_
#define VLM_CATALOG_SHOWN_ENTRY_TOTALS_H_

namespace vlm {

class ShownEntryTotals {
 public:
  virtual ~ShownEntryTotals() = default;

  virtual void addShownEntry() {}
};

// What the entry screen keeps in the program state of the features it tells.
struct EntryScreenLinks {
  ShownEntryTotals* totals = nullptr;  // the running totals each entry shown adds to
};

}  // namespace vlm

#endif  // VLM_CATALOG_SHOWN_ENTRY_TOTALS_H_
