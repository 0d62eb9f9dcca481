// Start-up: the title screen, the settings, the catalog-name check, opening the catalog,
// and the end of the program.
//
// The start keeps the command-line tail, finishes an interrupted rename and recovery,
// removes the work files a kill left, probes the mouse and shows the title screen (which
// repairs the stored colour code and loads the menu texts). Then, in this order:
//   setUpScreen           the screen configuration table
//   resetMainScreenState  the main-screen state
//   applySettings         colours, pointer shape and beep
//   openCatalog           the command-line tail into the settings, the catalog-name check
//                         and file names, reading the catalog, report format and macros,
//                         the settings file reopened and the indexes opened
// and the key loop takes over. After a run-time error, or when a utility changed the
// catalog, everything from resetMainScreenState runs again (reloadCatalog); after a format
// change or a rename everything from setUpScreen (restartProgram). None of these calls the
// main screen: each returns to the caller's loop.
#ifndef VLM_FRAME_STARTUP_H_
#define VLM_FRAME_STARTUP_H_

#include <functional>
#include <string>
#include <string_view>

#include "catalog/files/catalog_file_names.h"
#include "frame/shell_context.h"
#include "frame/state/next.h"
#include "frame/state/program_state.h"

namespace vlm {

class SettingsFile;

// Work that other modules do during start-up. An empty hook is skipped.
struct StartupHooks {
  // Finishes (or undoes) a catalog rename that a crash or a kill cut short, before the
  // settings are read.
  std::function<void()> finishInterruptedRename;
  // Finishes (or undoes) a recovery from a backup that a crash or a kill cut short, and
  // removes the work folders killed backups and recoveries left.
  std::function<void()> finishBackupWork;
  // Removes the work files a kill or a failure left in the current folder, once the
  // journals that might need them are finished.
  std::function<void()> removeLeftWorkFiles;
  // Loads the menu texts from the help file; false when its marker is wrong (the loader
  // shows " Can't find required support files. ") and the program must end.
  std::function<bool()> loadMenuTexts;
  // Clears the search and listing state and the entry-editing grid.
  std::function<void()> clearSearchState;
  // Hands the catalog's line tables to the report-format loader and loads the format.
  std::function<void()> loadReportFormat;
  // Loads the macros of the catalog's .MCR file.
  std::function<void()> loadMacros;
  // Opens / closes the index files of the catalog's indexed lines.
  // Opens the catalog's indexes; true when the catalog name was refused and another
  // catalog has been chosen instead, which is then opened in its place.
  std::function<bool()> openCatalogIndexes;
  std::function<void()> closeCatalogIndexes;
  // Ends a report a walk left open (ESC, F9, a run-time error): on the way back to the main
  // screen and when the program ends.
  std::function<void()> endOpenReport;
};

inline constexpr int kTitleScreenTicks = 32;
inline constexpr int kNameErrorTicks = 75;

// --- Catalog names ---

struct CatalogNameCheck {
  std::string name;    // the name to use: the stored one, or "CATALOG"
  bool error = false;  // the stored name was refused (all spaces, a space, a bad file name)
  std::string shown;   // the refused name, as the error line shows it
};

// The check of the catalog name in record 2 of the settings file: the 40-byte name field
// and its flag. The stored name is used only when the flag is 2; a field of 40 spaces is
// refused whatever the flag.
CatalogNameCheck checkCatalogName(std::string_view nameField, int flag);

// Sets catalogName and the four file names of the program state.
void setCatalogFileNames(ProgramState& state, const std::string& name);

// --- The start, in its order ---

// The whole start: keeps the tail, finishes an interrupted rename, probes the mouse, shows
// the title screen and runs restartProgram. Returns Next::kMainScreen, or Next::kQuit when the
// support files are missing.
Next startProgram(ShellContext ctx, const std::string& commandTail, const StartupHooks& hooks);

// Title screen for 32 ticks; repairs the colour code of record 1 (outside 1..5 it becomes
// 2 on a colour adapter, else 1) and loads the menu texts. False: the program must end.
bool showTitleScreen(ShellContext ctx, const StartupHooks& hooks);

void setUpScreen(ShellContext ctx);
void resetMainScreenState(ShellContext ctx, const StartupHooks& hooks);
void applySettings(ShellContext ctx);
// At the start (`atStart`) a stored catalog whose files are missing is made only in the
// current folder or in a folder that holds one of its files already; one named elsewhere is
// not made there: the message says so and the default CATALOG is opened instead.
void openCatalog(ShellContext ctx, const StartupHooks& hooks, bool atStart = false);

// resetMainScreenState, applySettings and openCatalog.
void reloadCatalog(ShellContext ctx, const StartupHooks& hooks, bool atStart = false);
// setUpScreen, then reloadCatalog.
void restartProgram(ShellContext ctx, const StartupHooks& hooks, bool atStart = false);

// Clears the screen, hides the pointer, closes the settings and catalog files and the
// indexes.
void endProgram(ShellContext ctx, const StartupHooks& hooks);

// Points the key loop's reload, restart and endProgram actions at the functions above.
void installStartupActions(ShellContext ctx, const StartupHooks& hooks);

}  // namespace vlm

#endif  // VLM_FRAME_STARTUP_H_
