// Where a walk's entries go besides the monitor: the report output, a dBase table and the
// quick view's list; and the running totals the walk's entries add to. The walks own this
// interface; the report module implements the report part (report/report_walk_outputs.h) and
// programs/ the rest. A part nobody implements takes the entries and does nothing with them.
#ifndef VLM_SEARCH_WALK_OUTPUTS_H_
#define VLM_SEARCH_WALK_OUTPUTS_H_

#include <cstdint>
#include <optional>

#include "frame/state/destinations.h"
#include "frame/state/next.h"

namespace vlm {

class WalkOutputs {
 public:
  virtual ~WalkOutputs() = default;

  // The report: its start (false when cancelled: the walk outputs nothing), each entry
  // passed and the end with its totals.
  virtual bool startReport(ReportWalk) { return true; }
  virtual void outputEntry() {}
  virtual void finishReport() {}

  // The dBase table: false from the start or a write when the table could not be made
  // (the walk ends; a failed write has closed the table and removed its work file).
  virtual bool startDbaseTable() { return true; }
  virtual bool writeDbaseEntry() { return true; }
  virtual void finishDbaseTable() {}

  // The quick view: its list opened, each entry added (false when the list is full), the
  // list shown when the walk ends (nothing: the walk goes back to the main screen), and the
  // list given up when the walk ends without it.
  virtual void openQuickView() {}
  virtual bool addToQuickView(int32_t) { return true; }
  virtual std::optional<Next> showQuickViewList() { return std::nullopt; }
  virtual void endQuickView() {}

  // The running totals: shown beside the form when a walk ends, and cleared after it
  // (false: nobody keeps them, and the walk clears them itself).
  virtual void showTotals() {}
  virtual bool clearTotals() { return false; }
};

}  // namespace vlm

#endif  // VLM_SEARCH_WALK_OUTPUTS_H_
