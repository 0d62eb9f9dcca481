/*
 * Repeats a printer call until it succeeds or the problem report returns false, putting the screen
 * back after each report.
 */
#include "frame/toolbox/print_retry.h"

#include "frame/toolbox/toolbox.h"
#include "platform/fault.h"

namespace vlm {
namespace {

// The problem report over whatever screen was printing; that screen comes back as it was.
bool reportOutOfPaper(const PrintRetry& p) {
  Toolbox& tb = p.toolbox;
  const Rect whole{1, 1, 25, 80};
  ScreenBuffer saved = tb.saveRectangle(whole);
  platform::Cursor cursor = tb.video().cursor;
  // The report may leave windows of its own open; everything above this level is closed
  // afterwards.
  const int level = tb.windowLevel();
  tb.window(0, 1, kLargeRect, 7);
  bool goOn = p.problemReport && p.problemReport(platform::kOutOfPaper);
  while (tb.windowLevel() > level) tb.window(0, 0, Rect{}, 0);
  // Comes after the windows are closed, because closing them also writes to the screen.
  tb.restoreRectangle(whole, saved);
  tb.video().cursor = cursor;
  return goOn;
}

}  // namespace

bool printWithRetry(const PrintRetry& p, std::string_view bytes) {
  while (!p.printer.write(bytes)) {
    if (!reportOutOfPaper(p)) return false;
  }
  return true;
}

bool endJobWithRetry(const PrintRetry& p) {
  while (!p.printer.flush()) {
    if (!reportOutOfPaper(p)) return false;
  }
  return true;
}

}  // namespace vlm
