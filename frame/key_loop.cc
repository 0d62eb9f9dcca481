#include "frame/key_loop.h"

#include "frame/main_screen.h"
#include "frame/menu_engine.h"
#include "frame/menu_tree.h"
#include "frame/shell_context.h"
#include "frame/state/mode_keys.h"
#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/state/request_codes.h"
#include "frame/toolbox/function_keys.h"
#include "frame/toolbox/input_wait.h"
#include "platform/fault.h"
#include "platform/keys.h"
#include "platform/scratch_file.h"

namespace vlm {
namespace {

constexpr int kCtrlA = 1, kCtrlB = 2, kCtrlC = 3, kCtrlF = 6, kCtrlP = 16;

Next call(const Actions::Action& a) { return a ? a() : Next::kKeyLoop; }

bool searchMode(int mode) { return isWalkMode(mode) || mode == kModeSearchResults; }

std::string keyText(int code) { return std::string(1, static_cast<char>(code)); }

Next dispatchExtended(ShellContext ctx, int scan) {
  if (int m = menuOfAltScan(scan); m >= 0) {
    forgetClicks(ctx.toolbox);
    return openMenu(ctx, m);
  }
  return ctx.actions.extendedKey ? ctx.actions.extendedKey(scan) : Next::kKeyLoop;
}

void placeCursor(ShellContext ctx) {
  Toolbox& tb = ctx.toolbox;
  if (ctx.actions.placeCursor) ctx.actions.placeCursor();
  tb.setCursorLines(1, 5);
  tb.showCursor(true);
}

}  // namespace

Next dispatchKey(ShellContext ctx, const std::string& key) {
  if (key.empty()) return Next::kKeyLoop;
  if (key::isExtended(key)) return dispatchExtended(ctx, key::scanOf(key));
  Actions& a = ctx.actions;
  ProgramState& s = ctx.state;
  int k = static_cast<unsigned char>(key[0]);
  int mode = s.screenMode;

  // Without a list browser F2 stays the mode's own (the next entry, the next deleted one).
  if (k == kMainF2 && browsesListOnF2(s.outputDestination) && a.quickViewBrowser) {
    return a.quickViewBrowser();
  }
  if (k == kMainF9 && mode >= kModeAlphaListing && mode <= kModeAlphaSearch) {
    if (a.stopListing) a.stopListing();
    s.screenMode = kModeMakeEntries;
    return Next::kReload;
  }
  if (k == key::kTab) return call(a.tab);
  // Ctrl-B and Ctrl-F are F1 and F2 in every respect.
  if (k == kCtrlB) return dispatchKey(ctx, keyText(kMainF1));
  if (k == kCtrlF) return dispatchKey(ctx, keyText(kMainF2));
  // The modes with no key handling of their own (the main screen, an entry opened from the
  // quick view) take the step of F1-F3 here; the others take it in their own key handling.
  if (!isEntryMode(mode) && !searchMode(mode)) {
    switch (modeStep(mode, mainKeyNumber(k))) {
      case ModeStep::kPreviousEntry:
        if (!a.previousEntry) return Next::kKeyLoop;
        s.screenMode = kModeEdit;
        return a.previousEntry();
      case ModeStep::kNextEntry:
        if (!a.nextEntry) return Next::kKeyLoop;
        s.screenMode = kModeEdit;
        return a.nextEntry();
      case ModeStep::kCopyPreviousEntry:
        if (!a.copyPreviousEntry) return Next::kKeyLoop;
        s.screenMode = kModeMakeEntries;
        return a.copyPreviousEntry();
      case ModeStep::kBackToList:
        return a.quickViewPage ? a.quickViewPage(k) : Next::kKeyLoop;
      default:
        break;
    }
  }
  if (k == key::kEsc) {
    forgetClicks(ctx.toolbox);
    return openMenu(ctx, kExitMenu);
  }
  if (k == key::kEnter) return call(a.enter);
  if (k == key::kBackspace) return call(a.backspace);
  if (k == kMainF5) return call(a.saveEntry);
  if (k == kCtrlP) return call(a.printEntry);
  if (k == kMainF7) return Next::kReload;
  if (k == kMainF6) return call(a.indexSearch);
  if (k == kMainF8) return call(a.sequentialSearch);
  if (k == key::kCtrlEnter) return call(a.totals);
  if (k == kCtrlA) return a.colourModule ? a.colourModule(kColourSettingsCode) : Next::kKeyLoop;
  if (k == kCtrlC) return call(a.calculator);
  if (isEntryMode(mode)) return a.entryModeKey ? a.entryModeKey(key) : Next::kKeyLoop;
  if (searchMode(mode)) return a.searchModeKey ? a.searchModeKey(key) : Next::kKeyLoop;
  return a.typeCharacter ? a.typeCharacter(key) : Next::kKeyLoop;
}

Next dispatchClick(ShellContext ctx, int x, int y) {
  int row = y / 8 + 1;
  int column = x / 8 + 1;
  if (row == 1) return openMenu(ctx, menuUnderBarPixel(barMenus(ctx.frame.menus), x));
  if (row == 25) {
    waitForRelease(ctx.toolbox);
    constexpr int kEnds[] = {48, 112, 176, 240, 304, 368, 432, 496, 560};
    constexpr int kKeys[] = {kMainF1, kMainF2, kMainF3, kMainF4, kMainF5,
                             kMainF6, kMainF7, kMainF8, kCtrlP};
    for (int i = 0; i < 9; ++i) {
      if (x < kEnds[i]) return dispatchKey(ctx, keyText(kKeys[i]));
    }
    if (x > 560 && x < 633) return openMenu(ctx, kExitMenu);
    return Next::kKeyLoop;
  }
  return ctx.actions.clickForm ? ctx.actions.clickForm(row, column) : Next::kKeyLoop;
}

Next keyLoop(ShellContext ctx) {
  Toolbox& tb = ctx.toolbox;
  platform::Console& console = tb.console();
  for (;;) {
    // Mouse news that comes in with the key check below is looked at before any wait.
    uint64_t seen = console.mouse.changes();
    placeCursor(ctx);
    if (tb.mousePresent() && !console.mouse.visible()) tb.showPointer();

    if (tb.mousePresent()) {
      platform::PressCount press = console.mouse.presses(0);
      if (press.count > 0) {
        tb.hidePointer();
        return dispatchClick(ctx, press.x, press.y);
      }
      // Releases without a press in this pass belong to clicks already handled.
      console.mouse.releases(0);
    }

    bool running = outputRunning(ctx.state.screenMode, ctx.state.outputDestination) &&
                   ctx.actions.continueOutput;
    if (running) {
      Next n = ctx.actions.continueOutput();
      if (n != Next::kKeyLoop) return n;
    }

    if (console.keyWaiting()) {
      std::string k = console.readKey();
      if (tb.mousePresent()) tb.hidePointer();
      return dispatchKey(ctx, k);
    }
    if (!running && console.mouse.changes() == seen) console.waitInput(-1);
  }
}

bool reportFault(ShellContext ctx, int code) {
  Toolbox& tb = ctx.toolbox;
  // Whatever the failing screen had open is given up; the main screen is drawn afresh.
  while (tb.windowLevel() > 0) tb.window(0, 0, Rect{}, 0);
  bool goOn = true;
  tb.window(0, 1, kLargeRect, 7);
  if (ctx.frame.problemReporter != nullptr) {
    try {
      goOn = ctx.frame.problemReporter->reportProblem(code);
    } catch (const platform::Fault&) {
      // The report itself could not read what it needs (the help file, the settings):
      // show the bare code.
      tb.printAtPos(8, 6, "PROBLEM REPORT -", 7);
      tb.printAtPos(12, 7, "Error code: " + std::to_string(code), 7);
      tb.printAtPos(13, 7, "Push any key (or ESC to exit)... ", 7);
      forgetClicks(tb);
      goOn = waitKeyOrClick(tb) != std::string(1, key::kEsc);
    }
  }
  while (tb.windowLevel() > 0) tb.window(0, 0, Rect{}, 0);
  return goOn;
}

void runProgram(ShellContext ctx, Next next) {
  Actions& a = ctx.actions;
  // What the start-up and every reload used and let go goes back to the system, so the
  // idle program holds only what it keeps.
  platform::releaseFreeMemory();
  for (;;) {
    try {
      if (ctx.state.quitRequested) next = Next::kQuit;
      switch (next) {
        case Next::kQuit:
          if (a.endProgram) a.endProgram();
          return;
        case Next::kRestart:
          if (a.restart) {
            a.restart();
          } else if (a.reload) {
            a.reload();
          }
          platform::releaseFreeMemory();
          showMainScreen(ctx);
          break;
        case Next::kReload:
          if (a.reload) a.reload();
          platform::releaseFreeMemory();
          showMainScreen(ctx);
          break;
        case Next::kMainScreen:
          showMainScreen(ctx);
          break;
        case Next::kRedrawKeyBar:
          redrawKeyBar(ctx);
          break;
        case Next::kKeyLoop:
          break;
      }
      if (ctx.state.quitRequested) {
        next = Next::kQuit;
        continue;
      }
      next = keyLoop(ctx);
    } catch (const platform::Fault& f) {
      if (!reportFault(ctx, f.code)) {
        ctx.state.quitRequested = true;
      }
      // Out of paper leaves nothing to reload: printing repeats its own output through
      // printThroughTrap, and a print that still ends here only needs the screen back.
      next = f.code == platform::kOutOfPaper ? Next::kMainScreen : Next::kReload;
    }
  }
}

void runProgram(ShellContext ctx) { runProgram(ctx, Next::kMainScreen); }

}  // namespace vlm
