// VLM, the catalog program: the terminal console, the DOS file names, the printer and the
// command processor of this machine, the modules wired into the key loop's actions, then
// the start-up and the one key loop.
#include <cstdio>
#include <memory>
#include <string>

#include "catalog/entry_hooks.h"
#include "catalog/files/repair_entry_count.h"
#include "desk/calculator.h"
#include "desk/problem_report.h"
#include "editors/editor_hooks.h"
#include "editors/macro_file.h"
#include "frame/help_file.h"
#include "frame/key_loop.h"
#include "frame/menu_settings.h"
#include "frame/startup.h"
#include "frame/state/app.h"
#include "frame/text/text_trim.h"
#include "index/index_actions.h"
#include "index/sort/sort_module.h"
#include "platform/fault.h"
#include "platform/terminal/terminal_console.h"
#include "report/dbase_output.h"
#include "report/destination.h"
#include "report/report_format_file.h"
#include "report/report_module.h"
#include "report/report_output.h"
#include "report/totals.h"
#include "search/quick_view.h"
#include "search/search_hooks.h"
#include "utilities/catalog_utility.h"
#include "utilities/colour_settings.h"
#include "utilities/eliminate_deleted.h"
#include "utilities/rename_journal.h"
#include "utilities/reserve_space.h"

namespace vlm {
namespace {

DbaseOutputContext dbaseContext(App& p) {
  return DbaseOutputContext{p.indexes.kit,
                            p.toolbox,
                            p.catalog,
                            p.state.catalogName,
                            Toolbox::makeAttribute(p.state.colours.frameFore, 0),
                            p.dbaseOutput};
}

// The destinations a walk hands its entries to besides the monitor and the printed reports.
void wireDestinations(Actions& a) {
  a.startDbaseOutput = [](App& p) {
    DbaseOutputContext c = dbaseContext(p);
    return startDbaseOutput(c);
  };
  a.writeDbaseEntry = [](App& p) {
    DbaseOutputContext c = dbaseContext(p);
    writeDbaseEntry(c, p.entry.displayText);
  };
  a.finishDbaseOutput = [](App& p) {
    DbaseOutputContext c = dbaseContext(p);
    finishDbaseOutput(c);
  };
  a.openQuickView = [](App& p) { openQuickView(p); };
  a.addToQuickView = [](App& p, int entry) { return addToQuickView(p, entry); };
  a.showQuickViewList = [](App& p) { return showQuickViewList(p); };
  a.endQuickView = [](App& p) { endQuickView(p); };
  a.quickViewPage = [](App& p, int) { return returnToList(p); };
  a.quickViewActive = [](App& p) { return quickViewCollecting(p); };
}

// The report settings, the report output and the totals; the colour module.
void installReportActions(Actions& a) {
  a.chooseDestination = chooseDestination;
  a.setPageLength = setPageLength;
  a.startReport = startReport;
  a.outputEntry = outputEntry;
  a.finishReport = finishReport;
  a.accumulateEntry = accumulateEntry;
  a.showTotals = showTotals;
  a.clearTotals = clearTotals;
  a.totals = calculateTotals;
  a.printEntry = printShownEntry;
  a.colourModule = runColourModule;
}

void wireActions(App& app) {
  Actions& a = app.actions;
  installEntryActions(a);
  installMenuSettingActions(a);
  wireDestinations(a);
  installEditorActions(a);
  installSearchActions(a);
  a.repairEntryCount = [](App& p) {
    int attr = Toolbox::makeAttribute(p.state.colours.frameFore, 0);
    if (repairEntryCount(p.catalogFiles, p.catalog, p.toolbox, attr) == RepairResult::kEscape) {
      p.state.quitRequested = true;
    }
  };
  a.problemReport = [](App& p, int code) {
    return showProblemReport(p, code) == ProblemResult::kContinue;
  };
  a.catalogUtility = [](App& p, int code) { return utilities::runCatalogUtility(p, code); };
  a.makeIndexes = [](App& p) { return makeNewIndexes(p); };
  a.reserveSpace = [](App& p) { return utilities::runReserveSpace(p); };
  a.eliminateDeleted = [](App& p) { return utilities::runEliminateDeleted(p); };
  // The catalog rename is the sort module's code 200; the other codes are the sort's own.
  a.sortModule = [](App& p, int code) {
    return code == kRenameCode ? utilities::renameCatalog(p) : runSortModule(p, code);
  };
  a.loadReportFormat = [](App& p) {
    loadReportFormat(p);
    return Next::kKeyLoop;
  };
  installReportActions(a);
  a.calculator = [](App& p) {
    CalculatorContext context{p.toolbox, p.platform.printer, p.state.beepOn != 0};
    runCalculator(context, kCalculatorTop, kCalculatorLeft, p.state.colours.accentFore,
                  p.state.colours.textFore);
    return Next::kKeyLoop;
  };
  a.reportModule = runReportModule;
}

StartupHooks startupHooks() {
  StartupHooks h;
  h.finishInterruptedRename = [](App& p) { utilities::finishInterruptedRename(p.platform.files); };
  h.loadMenuTexts = [](App& p) { return loadMenuTexts(p); };
  h.loadReportFormat = [](App& p) { loadReportFormat(p); };
  h.clearSearchState = [](App& p) { clearSearchState(p); };
  h.loadMacros = [](App& p) { loadMacros(p); };
  h.openCatalogIndexes = [](App& p) {
    if (openIndexesOfCatalog(p) != IndexOpenResult::kNameRefused) return false;
    // A digit in the name: the user chooses another catalog, which is opened instead.
    std::string before = p.state.catalogName;
    utilities::runCatalogUtility(p, kChooseCatalog);
    p.settings.read(kCatalogNameRecord);
    std::string chosen = trimRight(p.settings.catalogNameField());
    return p.settings.catalogNameFlag() == 2 && chosen != before;
  };
  h.closeCatalogIndexes = [](App& p) { closeIndexesOfCatalog(p); };
  h.endOpenReport = [](App& p) {
    endOpenReport(p);
    p.totals.listedCount = 0;
  };
  return h;
}

int runVlm(const std::string& commandTail) {
  platform::TerminalConsole console;
  if (!console.ok()) {
    std::fprintf(stderr, "VLM: %s\n", console.error().c_str());
    return 1;
  }
  platform::DosFiles files = platform::DosFiles::fromEnvironment();
  std::unique_ptr<platform::Printer> printer = platform::printerFromEnvironment();
  platform::HostCommandProcessor commands(console);
  platform::Platform machine{console, files, *printer, commands};

  App app(machine);
  wireActions(app);
  StartupHooks hooks = startupHooks();
  installStartupActions(app, hooks);

  Next first;
  for (;;) {
    try {
      first = startProgram(app, commandTail, hooks);
      break;
    } catch (const platform::Fault& f) {
      // Even the start went wrong (a missing help file): the trap reports it and the whole
      // start is tried again, menu texts included, so the program never runs without its
      // menus; ESC at the report ends it.
      if (!reportFault(app, f.code)) {
        app.state.quitRequested = true;
        first = Next::kRestart;
        break;
      }
    }
  }
  if (first == Next::kQuit) {
    // The support files are not right: the message stays on the screen a moment.
    app.toolbox.waitTicks(36);
    return 1;
  }
  runProgram(app, first);
  return 0;
}

}  // namespace
}  // namespace vlm

int main(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return vlm::runVlm(tail);
}
