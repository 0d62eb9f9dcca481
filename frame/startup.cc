#include "frame/startup.h"

#include <algorithm>

#include "catalog/files/open_catalog.h"
#include "frame/screen_setup.h"
#include "frame/settings_file.h"
#include "frame/shell_context.h"
#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/text/text_trim.h"
#include "frame/toolbox/toolbox.h"

namespace vlm {
namespace {

int textAttribute(const ShellContext& app) {
  return Toolbox::makeAttribute(app.state.colours.textFore, app.state.colours.textBack);
}

}  // namespace

CatalogNameCheck checkCatalogName(std::string_view field, int flag) {
  CatalogNameCheck c;
  size_t last = field.find_last_not_of(' ');
  if (last == std::string_view::npos) {  // all spaces
    c.name = kDefaultCatalogName;
    c.error = true;
    return c;
  }
  std::string stored(field.substr(0, last + 1));
  std::string name = flag == kCatalogNameChosen ? stored : std::string(kDefaultCatalogName);
  bool accepted =
      !name.empty() && name.find(' ') == std::string::npos && isValidFileName(name + ".MCR") != 0;
  if (accepted) {
    c.name = name;
  } else {
    c.name = kDefaultCatalogName;
    c.error = true;
    c.shown = name;
  }
  return c;
}

void setCatalogFileNames(ProgramState& state, const std::string& name) {
  CatalogFileNames f = catalogFileNames(name);
  state.catalogName = name;
  state.formatFileName = f.formatFileName;
  state.dataFileName = f.dataFileName;
  state.memoFileName = f.memoFileName;
  state.macroFileName = f.macroFileName;
}

bool showTitleScreen(ShellContext app, const StartupHooks& hooks) {
  Toolbox& tb = app.toolbox;
  tb.clearRectangle(Rect{1, 1, 25, 80}, 7);
  tb.drawBox(Rect{3, 17, 11, 63}, 2, 7);
  tb.printAtPos(5, 21, "K i v o r a", 15);
  tb.printAtPos(6, 21, "              Video Tapes", 7);
  tb.printAtPos(9, 21, "Collection cataloguing, version 1.0", 7);

  SettingsFile& settings = app.settings;
  settings.open(app.platform.files);
  int code = settings.readColourCode();
  if (code < 1 || code > 5) settings.writeColourCode(tb.colourAdapter() ? 2 : 1);

  bool ok = !hooks.loadMenuTexts || hooks.loadMenuTexts();
  if (ok) tb.waitTicks(kTitleScreenTicks);
  return ok;
}

void setUpScreen(ShellContext app) {
  fillScreenConfig(app.screenConfig, app.toolbox.adapterType(), app.state.mousePresent);
}

void resetMainScreenState(ShellContext app, const StartupHooks& hooks) {
  app.state.screenMode = kModeMainScreen;
  if (hooks.endOpenReport) hooks.endOpenReport();
  app.state.outputDestination = kToMonitor;
  if (hooks.clearSearchState) hooks.clearSearchState();
}

void applySettings(ShellContext app) {
  SettingsFile& settings = app.settings;
  settings.open(app.platform.files);
  settings.read(kColourRecord);
  int scheme = settings.word(2) - 1;
  app.state.colours = coloursForScheme(scheme);
  app.state.colourScheme = std::clamp(scheme, 0, 5);
  app.toolbox.setTextPointer(app.state.colours.pointerA, app.state.colours.pointerB);
  settings.setWord(1, 0);
  settings.write(kColourRecord);
  settings.read(kBeepRecord);
  app.state.beepOn = settings.word(1) == 1 ? 1 : 0;
}

namespace {
constexpr int kCatalogChoiceRounds = 4;
}  // namespace

void openCatalog(ShellContext app, const StartupHooks& hooks) {
  SettingsFile& settings = app.settings;
  Toolbox& tb = app.toolbox;
  if (!settings.isOpen()) settings.open(app.platform.files);

  // A catalog whose name its indexes refuse is replaced by the one the user chooses then;
  // a few rounds at most, so a choice that keeps being refused cannot hold the start.
  for (int round = 0; round < kCatalogChoiceRounds; ++round) {
    // The command-line tail becomes the stored name, once.
    settings.read(kCatalogNameRecord);
    if (!app.state.commandTail.empty()) {
      settings.setCatalogNameField(app.state.commandTail);
      settings.write(kCatalogNameRecord);
      app.state.commandTail.clear();
    }

    CatalogNameCheck check =
        checkCatalogName(settings.catalogNameField(), settings.catalogNameFlag());
    if (check.error) {
      int attr = textAttribute(app);
      tb.openPopup(kMessageRect);
      tb.printAtPos(9, 14, " Catalog name is set to: " + check.shown, attr);
      tb.printAtPos(11, 14, " Error in catalog name - setting to default of CATALOG ", attr);
      tb.waitTicks(kNameErrorTicks);
      tb.closePopup();
    }
    setCatalogFileNames(app.state, check.name);

    readCatalog(app.catalogFiles, app.platform.files, app.state.formatFileName,
                app.state.dataFileName, app.catalog);

    if (hooks.loadReportFormat) hooks.loadReportFormat();
    if (hooks.loadMacros) hooks.loadMacros();

    settings.open(app.platform.files);
    if (!hooks.openCatalogIndexes || !hooks.openCatalogIndexes()) break;
  }
}

void reloadCatalog(ShellContext app, const StartupHooks& hooks) {
  resetMainScreenState(app, hooks);
  applySettings(app);
  openCatalog(app, hooks);
}

void restartProgram(ShellContext app, const StartupHooks& hooks) {
  setUpScreen(app);
  reloadCatalog(app, hooks);
}

Next startProgram(ShellContext app, const std::string& commandTail, const StartupHooks& hooks) {
  app.state.commandTail = trimSpaces(commandTail);
  if (hooks.finishInterruptedRename) hooks.finishInterruptedRename();
  Toolbox& tb = app.toolbox;
  app.state.mousePresent = tb.probeMouse() != 0;
  if (app.state.mousePresent) tb.setSpeed(10);
  if (!showTitleScreen(app, hooks)) return Next::kQuit;
  restartProgram(app, hooks);
  return Next::kMainScreen;
}

void endProgram(ShellContext app, const StartupHooks& hooks) {
  Toolbox& tb = app.toolbox;
  if (hooks.endOpenReport) hooks.endOpenReport();
  tb.clearRectangle(Rect{1, 1, 25, 80}, 7);
  tb.locate(1, 1);
  tb.hidePointer();
  app.settings.close();
  app.catalogFiles.close();
  if (hooks.closeCatalogIndexes) hooks.closeCatalogIndexes();
}

void installStartupActions(ShellContext app, const StartupHooks& hooks) {
  app.actions.reload = [app, hooks] { reloadCatalog(app, hooks); };
  app.actions.restart = [app, hooks] { restartProgram(app, hooks); };
  app.actions.endProgram = [app, hooks] { endProgram(app, hooks); };
}

}  // namespace vlm
