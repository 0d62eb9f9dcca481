#include "frame/printer_trap.h"

#include <gtest/gtest.h>

#include "frame/frame_test_rig.h"
#include "platform/fault.h"
#include "tests/support/problem_report_stand_in.h"

namespace vlm {
namespace {

TEST(PrinterTrap, OutOfPaperReportsThenSendsTheSameOutputAgain) {
  testing::FrameRig fr;
  std::vector<int> codes;
  testing::ProblemReportStandIn problems([&, &a = fr.app](int code) {
    codes.push_back(code);
    // Drawn over the screen on purpose: the blanks found here afterwards prove that the covered
    // screen was put back.
    a.toolbox.printAtPos(10, 10, "REPORT", 7);
    return true;
  });
  fr.app.frame.problemReporter = &problems;
  fr.app.toolbox.printAtPos(5, 5, "a screen that prints", 0x1E);
  // Two failed tries give two reports with code 27; the third try is taken.
  fr.rig.printer.failuresLeft = 2;
  EXPECT_TRUE(printThroughTrap(fr.app, "LINE 1\r\n"));
  EXPECT_EQ(codes, (std::vector<int>{27, 27}));
  EXPECT_EQ(fr.rig.printer.output, "LINE 1\r\n") << "sent whole, once it was taken";
  EXPECT_EQ(fr.text(5, 5, 20), "a screen that prints") << "the screen comes back";
  EXPECT_EQ(fr.text(10, 10, 6), "      ");
  EXPECT_EQ(fr.app.toolbox.windowLevel(), 0);
}

TEST(PrinterTrap, EndingTheProgramAtTheReportStopsPrinting) {
  testing::FrameRig fr;
  testing::ProblemReportStandIn problems([](int) { return false; });
  fr.app.frame.problemReporter = &problems;
  fr.rig.printer.outOfPaper = true;
  EXPECT_FALSE(printThroughTrap(fr.app, "x"));
  EXPECT_TRUE(fr.app.state.quitRequested);
  EXPECT_EQ(fr.rig.printer.output, "");
}

}  // namespace
}  // namespace vlm
