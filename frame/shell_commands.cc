#include "frame/shell_commands.h"

#include "frame/shell_context.h"
#include "frame/state/next.h"
#include "frame/toolbox/input_wait.h"

namespace vlm {

Next dosShell(ShellContext ctx) {
  Toolbox& tb = ctx.toolbox;
  // The screen is kept and shown again afterwards, so the entry being typed is still there.
  ScreenBuffer screen = tb.saveRectangle(kFullScreenRect);
  platform::Cursor cursor = tb.video().cursor;
  tb.hidePointer();
  tb.clearRectangle(Rect{1, 1, 25, 80}, 7);
  tb.locate(1, 1);
  ctx.platform.commands.shell(kShellBanner);
  tb.clearRectangle(Rect{1, 1, 25, 80}, 7);
  tb.restoreRectangle(kFullScreenRect, screen);
  tb.video().cursor = cursor;
  return Next::kRedrawKeyBar;
}

Next runUserUtility(ShellContext ctx) {
  Toolbox& tb = ctx.toolbox;
  tb.hidePointer();
  // As the DOS command processor looks: the current folder first (whatever the case of the
  // name), then the search path.
  platform::DosFiles& files = ctx.platform.files;
  std::string program =
      files.exists(kUserUtilityCommand) ? files.hostPath(kUserUtilityCommand) : kUserUtilityCommand;
  if (ctx.platform.commands.run(program, {}) < 0) {
    tb.openPopup(kMessageRect);
    tb.printAtPos(9, 10, "There is no program called Utility in this folder or on the", 7);
    tb.printAtPos(10, 10, "search path, or it could not be started.", 7);
    tb.printAtPos(12, 10, " Push any key... ", 7);
    forgetClicks(tb);
    waitKeyOrClick(tb);
    tb.closePopup();
  }
  return Next::kReload;
}

Next exitProgram(ShellContext ctx) {
  ctx.state.quitRequested = true;
  return Next::kQuit;
}

}  // namespace vlm
