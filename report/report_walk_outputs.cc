#include "report/report_walk_outputs.h"

#include "report/report_output.h"

namespace vlm {

bool ReportWalkOutputs::startReport(ReportWalk walk) { return vlm::startReport(ctx_, walk); }
void ReportWalkOutputs::outputEntry() { vlm::outputEntry(ctx_); }
void ReportWalkOutputs::finishReport() { vlm::finishReport(ctx_); }

}  // namespace vlm
