// The report part of where a walk's entries go: the report output (report_output.h) for the
// printer, the labels and the document file, and the running totals (totals.h), which the entry
// screen adds the entries it shows to.
#ifndef VLM_REPORT_REPORT_WALK_OUTPUTS_H_
#define VLM_REPORT_REPORT_WALK_OUTPUTS_H_

#include "catalog/shown_entry_totals.h"
#include "report/report_context.h"
#include "search/walk_outputs.h"

namespace vlm {

class ReportWalkOutputs : public WalkOutputs {
 public:
  explicit ReportWalkOutputs(ReportContext ctx) : ctx_(ctx) {}

  bool startReport(ReportWalk walk) override;
  void outputEntry() override;
  void finishReport() override;
  void showTotals() override;
  bool clearTotals() override;

 private:
  ReportContext ctx_;
};

// The running totals as the entry screen sees them: each entry it shows adds to them.
class ReportShownEntryTotals : public ShownEntryTotals {
 public:
  explicit ReportShownEntryTotals(ReportContext ctx) : ctx_(ctx) {}

  void addShownEntry() override;

 private:
  ReportContext ctx_;
};

}  // namespace vlm

#endif  // VLM_REPORT_REPORT_WALK_OUTPUTS_H_
