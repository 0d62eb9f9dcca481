// A stand-in for the error trap's problem report, for tests that see which codes reach it:
// each report is answered by the function given (true goes on, false ends the program).
// Set it in the frame's state (frame.problemReporter) for as long as it lives.
#ifndef VLM_TESTS_SUPPORT_PROBLEM_REPORT_STAND_IN_H_
#define VLM_TESTS_SUPPORT_PROBLEM_REPORT_STAND_IN_H_

#include <functional>
#include <utility>

#include "frame/state/problem_reporter.h"

namespace vlm::testing {

class ProblemReportStandIn : public ProblemReporter {
 public:
  explicit ProblemReportStandIn(std::function<bool(int code)> answer)
      : answer_(std::move(answer)) {}

  bool reportProblem(int code) override { return answer_(code); }

 private:
  std::function<bool(int code)> answer_;
};

}  // namespace vlm::testing

#endif  // VLM_TESTS_SUPPORT_PROBLEM_REPORT_STAND_IN_H_
