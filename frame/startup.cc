/*
 * Takes the program from launch to an open catalog, repeats parts of that on a reload or restart,
 * and shuts everything down at the end. The catalog name travels from the command line into the
 * settings file, back out through checkCatalogName, and into ProgramState, whose file names
 * readCatalog then uses. A ShellContext is passed by value but holds references, so every step
 * works on the same program state. Work owned by other modules comes in through the hooks, each
 * tested before it is called.
 */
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

// Reads the colours at the moment of the call, so applySettings has to run before a message is to
// appear in the stored scheme.
int textAttribute(const ShellContext& ctx) {
  return Toolbox::makeAttribute(ctx.state.colours.textFore, ctx.state.colours.textBack);
}

}  // namespace

// Trailing spaces are padding and are dropped; leading and inner ones count as part of the name.
// "MY VIDEOS" with the chosen flag is refused, giving name CATALOG, error set and shown "MY
// VIDEOS". With another flag the same field gives CATALOG with no error, because the stored text
// is then never judged.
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
  // The suffix makes the check cover a real file name of the catalog. A name with its own dot,
  // such as VIDEOS.X, is tested as VIDEOS.X.MCR.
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

// All the names are replaced together from one catalog name, so the state never mixes files of two
// catalogs. Nothing is opened here.
void setCatalogFileNames(ProgramState& state, const std::string& name) {
  CatalogFileNames f = catalogFileNames(name);
  state.catalogName = name;
  state.formatFileName = f.formatFileName;
  state.dataFileName = f.dataFileName;
  state.memoFileName = f.memoFileName;
  state.macroFileName = f.macroFileName;
}

bool showTitleScreen(ShellContext ctx, const StartupHooks& hooks) {
  Toolbox& tb = ctx.toolbox;
  tb.clearRectangle(Rect{1, 1, 25, 80}, 7);
  tb.drawBox(Rect{3, 17, 11, 63}, 2, 7);
  tb.printAtPos(5, 21, "K i v o r a", 15);
  tb.printAtPos(6, 21, "              Video Tapes", 7);
  tb.printAtPos(9, 21, "Collection cataloguing, version 1.0", 7);

  SettingsFile& settings = ctx.settings;
  settings.open(ctx.platform.files);
  int code = settings.readColourCode();
  // A code in range is not rewritten, which keeps the user's choice. The repair has to come before
  // applySettings, which turns the code into a scheme by subtracting 1.
  if (code < 1 || code > 5) settings.writeColourCode(tb.colourAdapter() ? 2 : 1);

  // A missing hook counts as success. The wait starts after loading, so loading takes nothing from
  // the title's ticks, and a failure returns without waiting.
  bool ok = !hooks.loadMenuTexts || hooks.loadMenuTexts();
  if (ok) tb.waitTicks(kTitleScreenTicks);
  return ok;
}

// Needs mousePresent to be set already, which is why startProgram probes the mouse first.
void setUpScreen(ShellContext ctx) {
  fillScreenConfig(ctx.screenConfig, ctx.toolbox.adapterType(), ctx.state.mousePresent);
}

void resetMainScreenState(ShellContext ctx, const StartupHooks& hooks) {
  ctx.state.screenMode = kModeMainScreen;
  // The report is ended before the output destination goes back to the monitor.
  if (hooks.endOpenReport) hooks.endOpenReport();
  ctx.state.outputDestination = kToMonitor;
  if (hooks.clearSearchState) hooks.clearSearchState();
}

void applySettings(ShellContext ctx) {
  SettingsFile& settings = ctx.settings;
  settings.open(ctx.platform.files);
  settings.read(kColourRecord);
  // Codes count from 1 and schemes from 0: code 3 gives scheme 2. An unrepaired code 300 gives
  // 299, and the scheme kept in the state is clamped to 5.
  int scheme = settings.word(2) - 1;
  ctx.state.colours = coloursForScheme(scheme);
  ctx.state.colourScheme = std::clamp(scheme, 0, 5);
  ctx.toolbox.setTextPointer(ctx.state.colours.pointerA, ctx.state.colours.pointerB);
  // The record was read just above, so writing it back changes word 1 and keeps the colour code.
  // This must finish before the beep record is read, since word() then refers to that one.
  settings.setWord(1, 0);
  settings.write(kColourRecord);
  settings.read(kBeepRecord);
  ctx.state.beepOn = settings.word(1) == 1 ? 1 : 0;
  ctx.platform.console.beepOnRefusal = ctx.state.beepOn != 0;
}

namespace {
// Counts the first opening too, so at most three replacements follow it. If the last round is also
// refused, the loop ends with that round's catalog read in.
constexpr int kCatalogChoiceRounds = 4;

// "/a/b/VIDEOS.SET" gives "/a/b"; a path without a slash gives an empty string.
std::string folderOf(const std::string& hostPath) {
  size_t slash = hostPath.find_last_of('/');
  return slash == std::string::npos ? std::string() : hostPath.substr(0, slash);
}

// The message that the catalog name given cannot be used and why, shown for a moment.
void showCatalogNameMessage(ShellContext& ctx, const std::string& name, const std::string& why) {
  int attr = textAttribute(ctx);
  Toolbox& tb = ctx.toolbox;
  tb.openPopup(kMessageRect);
  tb.printAtPos(9, 14, " Catalog name is set to: " + name, attr);
  tb.printAtPos(11, 14, why, attr);
  tb.waitTicks(kNameErrorTicks);
  tb.closePopup();
}

// A catalog may be opened where its files are to be made: in the current folder, or in a
// folder that holds one of its files already.
bool mayMakeCatalogThere(const platform::DosFiles& files, const ProgramState& state) {
  if (files.exists(state.formatFileName) || files.exists(state.dataFileName)) return true;
  // The default name carries no folder, so its host path stands for the current folder. Comparing
  // host paths lets a name with a drive letter pass when its drive maps to that same folder.
  return folderOf(files.hostPath(state.formatFileName)) ==
         folderOf(files.hostPath(kDefaultCatalogName));
}

}  // namespace

void openCatalog(ShellContext ctx, const StartupHooks& hooks, bool atStart) {
  SettingsFile& settings = ctx.settings;
  if (!settings.isOpen()) settings.open(ctx.platform.files);

  // A catalog whose name its indexes refuse is replaced by the one the user chooses then;
  // a few rounds at most, so a choice that keeps being refused cannot hold the start.
  for (int round = 0; round < kCatalogChoiceRounds; ++round) {
    // The command-line tail becomes the stored name, once.
    settings.read(kCatalogNameRecord);
    // Clearing the tail keeps later rounds and reloads from overwriting a name chosen since. The
    // flag is not touched: with flag 0 the tail is stored, yet CATALOG is opened.
    if (!ctx.state.commandTail.empty()) {
      settings.setCatalogNameField(ctx.state.commandTail);
      settings.write(kCatalogNameRecord);
      ctx.state.commandTail.clear();
    }

    CatalogNameCheck check =
        checkCatalogName(settings.catalogNameField(), settings.catalogNameFlag());
    // The refused name stays in the settings file, so the message returns at the next opening
    // until another name is stored.
    if (check.error) {
      showCatalogNameMessage(ctx, check.shown,
                             " Error in catalog name - setting to default of CATALOG ");
    }
    // Must precede the folder check, which looks at the file names in the state.
    setCatalogFileNames(ctx.state, check.name);
    // Later rounds skip this check because their name was chosen by the user during the index
    // hook.
    if (atStart && round == 0 && !mayMakeCatalogThere(ctx.platform.files, ctx.state)) {
      showCatalogNameMessage(ctx, check.name,
                             " No such catalog there - setting to default of CATALOG ");
      setCatalogFileNames(ctx.state, std::string(kDefaultCatalogName));
    }

    readCatalog(ctx.catalogFiles, ctx.platform.files, ctx.state.formatFileName,
                ctx.state.dataFileName, ctx.catalog);

    if (hooks.loadReportFormat) hooks.loadReportFormat();
    if (hooks.loadMacros) hooks.loadMacros();

    settings.open(ctx.platform.files);
    // A false result, or no hook, means the catalog stands. True starts another round, which reads
    // the newly stored name.
    if (!hooks.openCatalogIndexes || !hooks.openCatalogIndexes()) break;
  }
}

// The order matters: an open report is ended before the catalog is read anew, and the colours are
// in place before openCatalog may show a message.
void reloadCatalog(ShellContext ctx, const StartupHooks& hooks, bool atStart) {
  resetMainScreenState(ctx, hooks);
  applySettings(ctx);
  openCatalog(ctx, hooks, atStart);
}

void restartProgram(ShellContext ctx, const StartupHooks& hooks, bool atStart) {
  setUpScreen(ctx);
  reloadCatalog(ctx, hooks, atStart);
}

Next startProgram(ShellContext ctx, const std::string& commandTail, const StartupHooks& hooks) {
  // A tail of nothing but spaces becomes empty and leaves the stored name alone.
  ctx.state.commandTail = trimSpaces(commandTail);
  if (hooks.finishInterruptedRename) hooks.finishInterruptedRename();
  if (hooks.finishBackupWork) hooks.finishBackupWork();
  if (hooks.removeLeftWorkFiles) hooks.removeLeftWorkFiles();
  Toolbox& tb = ctx.toolbox;
  ctx.state.mousePresent = tb.probeMouse() != 0;
  if (ctx.state.mousePresent) tb.setSpeed(10);
  if (!showTitleScreen(ctx, hooks)) return Next::kQuit;
  restartProgram(ctx, hooks, true);
  return Next::kMainScreen;
}

// The open report is ended first, while the catalog files and indexes are still open.
void endProgram(ShellContext ctx, const StartupHooks& hooks) {
  Toolbox& tb = ctx.toolbox;
  if (hooks.endOpenReport) hooks.endOpenReport();
  tb.clearRectangle(Rect{1, 1, 25, 80}, 7);
  tb.locate(1, 1);
  tb.hidePointer();
  ctx.settings.close();
  ctx.catalogFiles.close();
  if (hooks.closeCatalogIndexes) hooks.closeCatalogIndexes();
}

void installStartupActions(ShellContext ctx, const StartupHooks& hooks) {
  // The actions hold copies of the hooks, so hooks changed afterwards have no effect on them. The
  // copied context still refers to the program's parts, which must outlive the actions.
  ctx.actions.reload = [ctx, hooks] { reloadCatalog(ctx, hooks); };
  ctx.actions.restart = [ctx, hooks] { restartProgram(ctx, hooks); };
  ctx.actions.endProgram = [ctx, hooks] { endProgram(ctx, hooks); };
}

}  // namespace vlm
