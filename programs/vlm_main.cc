// VLM, the catalog program: the terminal console, the DOS file names, the printer and the
// command processor of this machine, the modules wired into the key loop's actions, then
// the start-up and the one key loop.
#include <cstdio>
#include <string>

#include "catalog/entry_hooks.h"
#include "catalog/entry_screen_for_editors.h"
#include "catalog/files/repair_entry_count.h"
#include "desk/calculator.h"
#include "desk/problem_report.h"
#include "editors/editor_hooks.h"
#include "editors/macro_file.h"
#include "frame/help_file.h"
#include "frame/key_loop.h"
#include "frame/menu_settings.h"
#include "frame/startup.h"
#include "frame/text/text_trim.h"
#include "index/index_actions.h"
#include "index/sort/sort_module.h"
#include "platform/fault.h"
#include "platform/terminal/terminal_machine.h"
#include "programs/app.h"
#include "report/dbase_output.h"
#include "report/destination.h"
#include "report/report_format_file.h"
#include "report/report_hooks.h"
#include "report/report_module.h"
#include "report/report_output.h"
#include "report/report_walk_outputs.h"
#include "report/totals.h"
#include "search/quick_view.h"
#include "search/search_hooks.h"
#include "utilities/catalog_utility.h"
#include "utilities/colour_settings.h"
#include "utilities/eliminate_deleted.h"
#include "utilities/floppy_backup.h"
#include "utilities/rename_journal.h"
#include "utilities/reserve_space.h"
#include "utilities/work_files.h"

namespace vlm {
namespace {

DbaseOutputContext dbaseContext(App& p) {
  return DbaseOutputContext{
      p.indexes.kit, p.platform.files,    p.toolbox,
      p.catalog,     p.state.catalogName, Toolbox::makeAttribute(p.state.colours.frameFore, 0),
      p.dbaseOutput};
}

// Where the walks hand their entries: the report module's report output, the dBase table
// and the quick view's list.
class ProgramWalkOutputs : public ReportWalkOutputs {
 public:
  explicit ProgramWalkOutputs(App& p) : ReportWalkOutputs(p), p_(p) {}

  bool startDbaseTable() override {
    DbaseOutputContext c = dbaseContext(p_);
    return startDbaseOutput(c);
  }
  bool writeDbaseEntry() override {
    DbaseOutputContext c = dbaseContext(p_);
    return vlm::writeDbaseEntry(c, p_.entry.displayText);
  }
  void finishDbaseTable() override {
    DbaseOutputContext c = dbaseContext(p_);
    finishDbaseOutput(c);
  }
  void openQuickView() override { vlm::openQuickView(p_); }
  bool addToQuickView(int32_t entry) override { return vlm::addToQuickView(p_, entry); }
  std::optional<Next> showQuickViewList() override { return vlm::showQuickViewList(p_); }
  void endQuickView() override { vlm::endQuickView(p_); }

 private:
  App& p_;
};

// The report format designer's F7: the catalog utilities' list of report formats.
class UtilityReportFormatChooser : public ReportFormatChooser {
 public:
  explicit UtilityReportFormatChooser(App& p) : p_(p) {}

  Next chooseReportFormat() override {
    return utilities::runCatalogUtility(p_, kChooseReportFormat);
  }

 private:
  App& p_;
};

// The quick view's list as the key loop pages and asks about it.
void wireDestinations(App& p) {
  Actions& a = p.actions;
  a.quickViewPage = [&p](int) { return returnToList(p); };
}

void wireActions(App& p) {
  Actions& a = p.actions;
  installEntryActions(p);
  installMenuSettingActions(p);
  wireDestinations(p);
  installEditorActions(p);
  installSearchActions(p);
  a.repairEntryCount = [&p] {
    int attr = Toolbox::makeAttribute(p.state.colours.frameFore, 0);
    if (repairEntryCount(p.catalogFiles, p.catalog, p.toolbox, attr) == RepairResult::kEscape) {
      p.state.quitRequested = true;
    }
  };
  a.catalogUtility = [&p](int code) { return utilities::runCatalogUtility(p, code); };
  a.makeIndexes = [&p] { return makeNewIndexes(p); };
  a.reserveSpace = [&p] { return utilities::runReserveSpace(p); };
  a.eliminateDeleted = [&p] { return utilities::runEliminateDeleted(p); };
  // The catalog rename is the sort module's code 200; the other codes are the sort's own.
  a.sortModule = [&p](int code) {
    return code == kRenameCode ? utilities::renameCatalog(p) : runSortModule(p, code);
  };
  a.loadReportFormat = [&p] {
    loadReportFormat(p);
    return Next::kKeyLoop;
  };
  installReportActions(p);
  a.colourModule = [&p](int code) { return runColourModule(p, code); };
  a.calculator = [&p] {
    CalculatorContext context{p.toolbox, p.platform.printer, p.state.beepOn != 0};
    runCalculator(context, kCalculatorTop, kCalculatorLeft, p.state.colours.accentFore,
                  p.state.colours.textFore);
    return Next::kKeyLoop;
  };
  a.reportModule = [&p](int code) { return runReportModule(p, code); };
}

StartupHooks startupHooks(App& p) {
  StartupHooks h;
  h.finishInterruptedRename = [&p] { utilities::finishInterruptedRename(p.platform.files); };
  h.finishBackupWork = [&p] { utilities::finishBackupWork(p.platform.files); };
  h.removeLeftWorkFiles = [&p] { utilities::removeLeftWorkFiles(p.platform.files); };
  h.loadMenuTexts = [&p] { return loadMenuTexts(p); };
  h.loadReportFormat = [&p] { loadReportFormat(p); };
  h.clearSearchState = [&p] { clearSearchState(p); };
  h.loadMacros = [&p] { loadMacros(p); };
  h.openCatalogIndexes = [&p] {
    if (openIndexesOfCatalog(p) != IndexOpenResult::kNameRefused) return false;
    // A digit in the name: the user chooses another catalog, which is opened instead.
    std::string before = p.state.catalogName;
    utilities::runCatalogUtility(p, kChooseCatalog);
    p.settings.read(kCatalogNameRecord);
    std::string chosen = trimRight(p.settings.catalogNameField());
    return p.settings.catalogNameFlag() == 2 && chosen != before;
  };
  h.closeCatalogIndexes = [&p] { closeIndexesOfCatalog(p); };
  h.endOpenReport = [&p] {
    endOpenReport(p);
    p.totals.listedCount = 0;
  };
  return h;
}

// `farewell` receives what to say once the terminal is given back (why the start failed).
int runVlm(const std::string& commandTail, std::string* farewell) {
  platform::TerminalMachine terminal("VLM");
  if (!terminal.ok()) return 1;
  platform::Platform& machine = terminal.platform();

  App app(machine);
  wireActions(app);
  ProgramWalkOutputs walkOutputs(app);
  app.search.outputs = &walkOutputs;
  ReportShownEntryTotals shownEntryTotals(app);
  app.entryScreenLinks.totals = &shownEntryTotals;
  SearchWalkAfterSave walkAfterSave(app);
  app.entryScreenLinks.walk = &walkAfterSave;
  EntryScreenForEditors memoEntryScreen(app);
  app.editors.entryScreen = &memoEntryScreen;
  DeskProblemReporter problemReporter(app);
  app.frame.problemReporter = &problemReporter;
  UtilityReportFormatChooser formatChooser(app);
  app.report.formatChooser = &formatChooser;
  StartupHooks hooks = startupHooks(app);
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
    *farewell = app.frame.startFailure;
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
  std::string farewell;
  int status = vlm::runVlm(tail, &farewell);
  if (!farewell.empty()) std::fprintf(stderr, "VLM: %s\n", farewell.c_str());
  return status;
}
