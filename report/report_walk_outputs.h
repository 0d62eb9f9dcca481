// The report part of where a walk's entries go: the report output (report_output.h) for the
// printer, the labels and the document file, and the running totals (totals.h).
#ifndef VLM_REPORT_REPORT_WALK_OUTPUTS_H_
#define VLM_REPORT_REPORT_WALK_OUTPUTS_H_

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

}  // namespace vlm

#endif  // VLM_REPORT_REPORT_WALK_OUTPUTS_H_
