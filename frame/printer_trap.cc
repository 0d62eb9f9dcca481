#include "frame/printer_trap.h"

#include "frame/state/app.h"
#include "platform/fault.h"

namespace vlm {

bool printThroughTrap(App& app, std::string_view bytes) {
  Toolbox& tb = app.toolbox;
  for (;;) {
    if (app.platform.printer.write(bytes)) return true;
    // The report goes over whatever screen was printing; that screen comes back as it was.
    const Rect whole{1, 1, 25, 80};
    ScreenBuffer saved = tb.saveRectangle(whole);
    platform::Cursor cursor = tb.video().cursor;
    const int level = tb.windowLevel();
    tb.window(0, 1, kLargeRect, 7);
    bool goOn = app.actions.problemReport && app.actions.problemReport(app, platform::kOutOfPaper);
    while (tb.windowLevel() > level) tb.window(0, 0, Rect{}, 0);
    tb.restoreRectangle(whole, saved);
    tb.video().cursor = cursor;
    if (!goOn) {
      app.state.quitRequested = true;
      return false;
    }
  }
}

}  // namespace vlm
