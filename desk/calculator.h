// The pop-up adding machine: a number is typed, then an operator key, and the running result
// is shown on a paper tape under each number. While the print flag is on, every tape line is
// also printed as it is shown.
#ifndef VLM_DESK_CALCULATOR_H_
#define VLM_DESK_CALCULATOR_H_

#include "frame/toolbox/toolbox.h"
#include "platform/printer.h"

namespace vlm {

// What the calculator uses of the program: the screen and keyboard, the printer, and
// whether the error tones may sound.
struct CalculatorContext {
  Toolbox& toolbox;
  platform::Printer& printer;
  bool beepOn = false;
};

// Where the main screen opens it.
inline constexpr int kCalculatorTop = 5;
inline constexpr int kCalculatorLeft = 50;

// The two tones of a refused number or a result too large to show.
inline constexpr const char* kCalculatorErrorTune = "L8O3D#O2B";

// Runs the calculator in a window of 18 rows by 22 columns with its top left corner at
// (top, left), in `foreground` on `background`, until the user quits. The screen under the
// window and the cursor are as they were when it returns.
void runCalculator(CalculatorContext& context, int top, int left, int foreground, int background);

}  // namespace vlm

#endif  // VLM_DESK_CALCULATOR_H_
