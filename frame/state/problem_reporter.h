// The problem report of the program-wide error trap, for a run-time error code: the key
// loop's trap shows it for a fault a screen raised, and printing shows it when the printer
// does not take the output. The frame owns this interface; the problem report implements
// it (desk/problem_report.h) and programs/ sets it in the frame's state. With none set the
// trap goes on at once and printing stops.
#ifndef VLM_FRAME_STATE_PROBLEM_REPORTER_H_
#define VLM_FRAME_STATE_PROBLEM_REPORTER_H_

namespace vlm {

class ProblemReporter {
 public:
  virtual ~ProblemReporter() = default;

  // Shows the report for the code; false when the user chose to end the program there.
  virtual bool reportProblem(int code) = 0;
};

}  // namespace vlm

#endif  // VLM_FRAME_STATE_PROBLEM_REPORTER_H_
