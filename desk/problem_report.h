// The problem report: the explanation written into a window the caller has opened, for a
// run-time error caught by the error trap, an index operation that failed, or a picture
// asked of a catalog without a line 21.
#ifndef VLM_DESK_PROBLEM_REPORT_H_
#define VLM_DESK_PROBLEM_REPORT_H_

#include "desk/problem_context.h"
#include "frame/state/problem_reporter.h"
#include "frame/state/request_codes.h"

namespace vlm {

enum class ProblemResult {
  kContinue,    // back to the caller
  kEndProgram,  // the user chose to end the program (ESC or the right button)
};

// code 1000: an index problem, `indexStatus` tells which; the first line goes at the cursor.
// code 2000: the catalog has no picture line; the first line goes at the cursor and the
//            caller waits for the key.
// Any other code is a run-time error: its explanation from the help file, the catalog name
// set back to CATALOG for file and disk errors (or on F1 where that is offered), then a wait
// for a key or a click. Only this kind can end with kEndProgram.
//
// The report never raises: an unreadable help file leaves out the explanation, a settings
// file that cannot be written is said so.
ProblemResult showProblemReport(ProblemContext ctx, int code, int indexStatus = 0);

// The report as the error trap shows it (frame/state/problem_reporter.h), for the window the
// trap has opened.
class DeskProblemReporter : public ProblemReporter {
 public:
  explicit DeskProblemReporter(ProblemContext ctx) : ctx_(ctx) {}

  bool reportProblem(int code) override {
    return showProblemReport(ctx_, code) == ProblemResult::kContinue;
  }

 private:
  ProblemContext ctx_;
};

}  // namespace vlm

#endif  // VLM_DESK_PROBLEM_REPORT_H_
