#include "frame/shell_commands.h"

#include "frame/state/app.h"

namespace vlm {

Next dosShell(App& app) {
  Toolbox& tb = app.toolbox;
  // The screen is kept and shown again afterwards, so the entry being typed is still there.
  ScreenBuffer screen = tb.saveRectangle(kFullScreenRect);
  platform::Cursor cursor = tb.video().cursor;
  tb.hidePointer();
  tb.clearRectangle(Rect{1, 1, 25, 80}, 7);
  tb.locate(1, 1);
  app.platform.commands.shell(kShellBanner);
  tb.clearRectangle(Rect{1, 1, 25, 80}, 7);
  tb.restoreRectangle(kFullScreenRect, screen);
  tb.video().cursor = cursor;
  return Next::kRedrawKeyBar;
}

Next runUserUtility(App& app) {
  app.toolbox.hidePointer();
  app.platform.commands.run(kUserUtilityCommand, {});
  return Next::kReload;
}

Next exitProgram(App& app) {
  app.state.quitRequested = true;
  return Next::kQuit;
}

}  // namespace vlm
