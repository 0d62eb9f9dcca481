/*
 * Turns a menu choice into an action and decides where control goes next. openMenu loops: it
 * builds the texts, lets pullDownMenu pick a menu and item, and passes them to runMenuItem, which
 * hands over to one function per menu. Those wrap the action's Next in a MenuOutcome that either
 * ends the loop or opens the menu again. Actions are optional callbacks, tested before they are
 * called. The case numbers are item rows, so they must stay in step with the loaded menu texts and
 * with the rows that currentMenuTexts overwrites.
 */
#include "frame/menu_tree.h"

#include "frame/help_file.h"
#include "frame/menu_engine.h"
#include "frame/screen_rows.h"
#include "frame/shell_commands.h"
#include "frame/shell_context.h"
#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/state/request_codes.h"
#include "frame/text/number_format.h"

namespace vlm {
namespace {

MenuOutcome done(Next n) { return MenuOutcome{false, false, n}; }
MenuOutcome reopenSame() { return MenuOutcome{true, false, Next::kKeyLoop}; }
MenuOutcome reopenFirst() { return MenuOutcome{true, true, Next::kKeyLoop}; }

// A module that is not there yet does nothing; the menu closes as with ESC.
constexpr Next kNothing = Next::kRedrawKeyBar;

MenuOutcome call(const Actions::Action& a) { return done(a ? a() : kNothing); }

MenuOutcome callCoded(const Actions::CodedAction& a, int code) {
  return done(a ? a(code) : kNothing);
}

// A setting item: after it the menu opens again on item 1, unless the action sends control
// somewhere else (a reload, the end of the program).
MenuOutcome setting(Next n) {
  // kKeyLoop and kRedrawKeyBar ask for nothing that the open menu would get in the way of, so the
  // menu comes back. Other values, such as kReload, must get through or the reload would be lost.
  return n == Next::kKeyLoop || n == Next::kRedrawKeyBar ? reopenFirst() : done(n);
}
MenuOutcome callSetting(const Actions::Action& a) { return a ? setting(a()) : done(kNothing); }

// A module after which the catalog is read again (or the program restarts) whatever it did.
MenuOutcome callThen(const Actions::CodedAction& a, int code, Next after) {
  if (!a) return done(kNothing);
  Next n = a(code);
  // The action's own result is dropped except for kQuit, so that a request to end the program
  // isn't replaced by a reload or restart.
  return done(n == Next::kQuit ? n : after);
}

std::string onOff(bool on) { return on ? "ON" : "OFF"; }

MenuOutcome makeEntriesItem(ShellContext ctx, int item) {
  Actions& a = ctx.actions;
  switch (item) {
    case 1:
      return call(a.saveEntry);
    case 3:
      return call(a.copyEntry);
    case 4:
      return call(a.copyPreviousEntry);
    case 6:
    case 8:
      return done(Next::kReload);  // a blank form, as F7
    default:
      return reopenSame();
  }
}

MenuOutcome editItem(ShellContext ctx, int item) {
  Actions& a = ctx.actions;
  switch (item) {
    case 1:
      return call(a.goToEntry);
    case 3:
      if (ctx.state.screenMode == kModeSearch) return call(a.searchBackStep);
      // Tested before the mode changes, so that a missing action doesn't leave the main screen
      // switched to edit mode. When the action is there, the mode is set first and previousEntry
      // already runs in kModeEdit.
      if (!a.previousEntry) return done(kNothing);
      if (ctx.state.screenMode == kModeMainScreen) ctx.state.screenMode = kModeEdit;
      return call(a.previousEntry);
    case 4:
      return call(a.nextEntry);
    case 6:
      return call(a.toggleDeleted);
    case 7:
    case 10:
      return call(a.saveEntry);
    case 8:
      return call(a.detachMemo);
    default:
      return reopenSame();
  }
}

MenuOutcome searchItem(ShellContext ctx, int item) {
  Actions& a = ctx.actions;
  switch (item) {
    case 1:
      return call(a.listByNumbers);
    case 2:
      return call(a.alphaListing);
    case 4:
      return call(a.sequentialSearch);
    case 5:
      return call(a.indexSearch);
    case 6:
      return call(a.findDeleted);
    case 7:
      return call(a.globalSearch);
    case 9:
      return call(a.setStartingPoint);
    case 10:
      return callSetting(a.toggleCaseFlag);
    case 13:
      return call(a.saveEntry);
    case 14:
      // What going on means depends on the mode: the next deleted entry, the next entry, or the
      // next step of a walk. continueWalk is tested here because call() would close the menu when
      // it is missing, while here the menu stays open.
      if (ctx.state.screenMode == kModeFindDeleted) return call(a.nextDeleted);
      if (ctx.state.screenMode == kModeEdit) return call(a.nextEntry);
      if (isWalkMode(ctx.state.screenMode) && a.continueWalk) {
        return call(a.continueWalk);
      }
      return reopenSame();
    default:
      return reopenSame();
  }
}

MenuOutcome utilitiesItem(ShellContext ctx, int item) {
  Actions& a = ctx.actions;
  switch (item) {
    case 1:
      return callCoded(a.catalogUtility, kCopySource);
    case 2:
      return callCoded(a.catalogUtility, kImportDbase);
    case 4:
      return call(a.makeIndexes);
    case 5:
      return callCoded(a.sortModule, kSortMenuCode);
    case 6:
      return call(a.reserveSpace);
    case 7:
      return call(a.eliminateDeleted);
    case 9:
      return callThen(a.catalogUtility, kFormatSetup, Next::kRestart);
    case 10:
      return call(a.macroEditor);
    case 12:
      return callCoded(a.colourModule, kColourSettingsCode);
    case 14:
      return callThen(a.catalogUtility, kDeleteCatalog, Next::kReload);
    case 15:
      return callThen(a.sortModule, kRenameCode, Next::kRestart);
    case 16:
      return callThen(a.catalogUtility, kChooseCatalog, Next::kReload);
    default:
      return reopenSame();
  }
}

MenuOutcome reportsItem(ShellContext ctx, int item) {
  Actions& a = ctx.actions;
  switch (item) {
    case 1:
      return callSetting(a.chooseDestination);
    case 2:
      return callSetting(a.setPageLength);
    case 3:
      return callSetting(a.toggleDashedLine);
    case 4:
      return callSetting(a.toggleColumnHeadings);
    case 5:
      // sortModule takes a code, which callSetting can't pass, so the test for a missing action is
      // repeated here.
      return a.sortModule ? setting(a.sortModule(kLockTopCode)) : done(kNothing);
    case 7:
      return callCoded(a.reportModule, kReportDesignerCode);
    case 8:
      return callCoded(a.catalogUtility, kDeleteReportFormat);
    case 9: {
      if (!a.catalogUtility) return done(kNothing);
      Next n = a.catalogUtility(kChooseReportFormat);
      // A result that sends control elsewhere skips the loading. Otherwise the format is loaded
      // and the loader's result decides; without a loader the menu opens again on item 1.
      if (n != Next::kKeyLoop && n != Next::kRedrawKeyBar) return done(n);
      if (a.loadReportFormat) n = a.loadReportFormat();
      return setting(n);
    }
    default:
      return reopenSame();
  }
}

MenuOutcome exitItem(ShellContext ctx, int item) {
  switch (item) {
    case 1:
      return done(exitProgram(ctx));
    case 3:
      return done(dosShell(ctx));
    case 4:
      return callCoded(ctx.actions.reportModule, kFloppyBackupCode);
    case 6:
      return done(runUserUtility(ctx));
    default:
      return reopenSame();
  }
}

}  // namespace

MenuTable currentMenuTexts(ShellContext ctx) {
  // Works on a copy, so the loaded texts stay as they were and the copy items come back once the
  // mode changes.
  MenuTable t = ctx.frame.menus;
  auto set = [&t](int row, int menu, std::string text) {
    t.text[static_cast<size_t>(row)][static_cast<size_t>(menu)] = std::move(text);
  };
  if (ctx.actions.menuSettings) {
    MenuSettings s = ctx.actions.menuSettings();
    set(10, kSearchMenu, s.caseSensitive ? "Case [ Sensitive ]" : "Case [Insensitive]");
    set(5, kUtilitiesMenu, s.chainOn ? "Sort [ ON  ]" : "Sort [ OFF ]");
    set(1, kReportsMenu, "Send To [" + s.destinationLabel + "]");
    set(2, kReportsMenu, "Page Length [" + plainNumber(s.pageLength) + "]");
    set(3, kReportsMenu, "Dashed Line [" + onOff(s.dashedLine) + "]");
    set(4, kReportsMenu, "Column Headings [" + onOff(s.columnHeadings) + "]");
    const char* lock = s.lockTopLine == 1 ? "ON" : (s.lockTopLine == 2 ? "NO SPACE" : "OFF");
    set(5, kReportsMenu, std::string("Lock Top Line [") + lock + "]");
    set(9, kReportsMenu, "Report Format [" + s.reportFormatName + "]");
  }
  // A "-" makes the engine treat the row as a separator, so the copy items can't be chosen during
  // a walk. An empty text would instead end the menu at that row and hide the items below it.
  if (isWalkMode(ctx.state.screenMode)) {
    set(3, kMakeEntriesMenu, "-");
    set(4, kMakeEntriesMenu, "-");
  }
  return t;
}

MenuOutcome runMenuItem(ShellContext ctx, int menu, int item) {
  switch (menu) {
    case kMakeEntriesMenu:
      return makeEntriesItem(ctx, item);
    case kEditMenu:
      return editItem(ctx, item);
    case kSearchMenu:
      return searchItem(ctx, item);
    case kUtilitiesMenu:
      return utilitiesItem(ctx, item);
    case kReportsMenu:
      return reportsItem(ctx, item);
    case kExitMenu:
      return exitItem(ctx, item);
    case kHelpMenu:
      // A start of 0 marks a row without a help topic.
      if (helpTopicStart(item) == 0) return reopenSame();
      return done(showHelpTopic(ctx, item));
    default:
      return done(Next::kRedrawKeyBar);
  }
}

Next openMenu(ShellContext ctx, int m) {
  Toolbox& tb = ctx.toolbox;
  const ColourRoles& c = ctx.state.colours;
  int item = 1;
  for (;;) {
    // Built again on each pass, so a setting changed by the last action shows its new value.
    // Choosing the case item, for example, flips the flag, returns kKeyLoop and reopens Search on
    // item 1 with the other text.
    MenuTable shown = currentMenuTexts(ctx);
    tb.clearRectangle(Rect{25, 1, 25, 80}, Toolbox::makeAttribute(c.textFore, c.textBack));
    tb.showPointer();
    // m and item are updated in place. If the user moved from menu 2 to menu 4, a reopening starts
    // at menu 4, on the chosen item unless firstItem resets it.
    int chosen = pullDownMenu(tb, shown, m, item, ctx.screenConfig);
    tb.hidePointer();
    drawModeLabel(ctx);
    if (chosen == kMenuEscaped) return Next::kRedrawKeyBar;
    MenuOutcome o = runMenuItem(ctx, m, item);
    // Row 25 was cleared for the menu: whatever the action did, it is drawn again.
    if (!o.reopen) return o.next == Next::kKeyLoop ? Next::kRedrawKeyBar : o.next;
    if (o.firstItem) item = 1;
  }
}

}  // namespace vlm
