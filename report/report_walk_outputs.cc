/*
 * Hands report and totals calls on to free functions, with the context each object holds.
 */
#include "report/report_walk_outputs.h"

#include "report/report_output.h"
#include "report/totals.h"

namespace vlm {

// Without vlm:: the member's own name would hide the free function.
bool ReportWalkOutputs::startReport(ReportWalk walk) { return vlm::startReport(ctx_, walk); }
void ReportWalkOutputs::outputEntry() { vlm::outputEntry(ctx_); }
void ReportWalkOutputs::finishReport() { vlm::finishReport(ctx_); }
void ReportWalkOutputs::showTotals() { vlm::showTotals(ctx_); }
bool ReportWalkOutputs::clearTotals() {
  vlm::clearTotals(ctx_);
  return true;
}

// A second call for the same entry adds its values and count again.
void ReportShownEntryTotals::addShownEntry() { accumulateEntry(ctx_); }

}  // namespace vlm
