// Start-up: the title screen, the settings, the catalog-name check, opening the catalog,
// and the end of the program.
//
// The steps run in this order: the command-line tail is kept, the mouse probed, the title
// screen shown (which repairs the stored colour code and loads the menu texts), then
//   5      the screen configuration table       setUpScreen
//   6      the main-screen state                resetMainScreenState
//   7      colours, pointer shape and beep      applySettings
//   8-14   the command-line tail into the settings, the catalog-name check and file
//          names, reading the catalog, report format and macros, the settings file
//          reopened and the indexes opened      openCatalog
// and the key loop takes over. After a run-time error, or when a utility changed the
// catalog, steps 6-14 run again (reloadCatalog); after a format change or a rename steps
// 5-14 (restartProgram). None of these calls the main screen: each returns to the caller's
// loop.
#ifndef VLM_FRAME_STARTUP_H_
#define VLM_FRAME_STARTUP_H_

#include <functional>
#include <string>
#include <string_view>

#include "frame/state/program_state.h"

namespace vlm {

struct App;
class SettingsFile;
enum class Next;

// Work that other modules do during start-up. An empty hook is skipped.
struct StartupHooks {
  // Finishes (or undoes) a catalog rename that a crash or a kill cut short, before the
  // settings are read.
  std::function<void(App&)> finishInterruptedRename;
  // Loads the menu texts from the help file; false when its marker is wrong (the loader
  // shows " Can't find required support files. ") and the program must end.
  std::function<bool(App&)> loadMenuTexts;
  // Clears the search and listing state and the entry-editing grid.
  std::function<void(App&)> clearSearchState;
  // Hands the catalog's line tables to the report-format loader and loads the format.
  std::function<void(App&)> loadReportFormat;
  // Loads the macros of the catalog's .MCR file.
  std::function<void(App&)> loadMacros;
  // Opens / closes the index files of the catalog's indexed lines.
  // Opens the catalog's indexes; true when the catalog name was refused and another
  // catalog has been chosen instead, which is then opened in its place.
  std::function<bool(App&)> openCatalogIndexes;
  std::function<void(App&)> closeCatalogIndexes;
  // Ends a report a walk left open (ESC, F9, a run-time error): on the way back to the main
  // screen and when the program ends.
  std::function<void(App&)> endOpenReport;
};

inline constexpr int kTitleScreenTicks = 32;
inline constexpr int kNameErrorTicks = 75;

// --- Catalog names ---

struct CatalogNameCheck {
  std::string name;    // the name to use: the stored one, or "CATALOG"
  bool error = false;  // the stored name was refused (all spaces, a space, a bad file name)
  std::string shown;   // the refused name, as the error line shows it
};

// Steps 9.1-9.3 on record 2 of the settings file: the 40-byte name field and its flag. The
// stored name is used only when the flag is 2; a field of 40 spaces is refused whatever
// the flag.
CatalogNameCheck checkCatalogName(std::string_view nameField, int flag);

// The companion file names of a catalog name (which may hold a drive and directory):
// A:\COLL\VIDEOS gives A:\COLL\VIDEOS.SET, .DAT, .MEM and .MCR. The .SET and .DAT names are
// made from the name cut before its first space and before its first dot.
struct CatalogFileNames {
  std::string formatFileName;
  std::string dataFileName;
  std::string memoFileName;
  std::string macroFileName;
};
CatalogFileNames catalogFileNames(std::string_view name);

// Sets catalogName and the four file names of the program state.
void setCatalogFileNames(ProgramState& state, const std::string& name);

// --- The steps ---

// The whole start: keeps the tail, probes the mouse, shows the title screen and runs steps
// 5-14. Returns Next::kMainScreen, or Next::kQuit when the support files are missing.
Next startProgram(App& app, const std::string& commandTail, const StartupHooks& hooks);

// Title screen for 32 ticks; repairs the colour code of record 1 (outside 1..5 it becomes
// 2 on a colour adapter, else 1) and loads the menu texts. False: the program must end.
bool showTitleScreen(App& app, const StartupHooks& hooks);

void setUpScreen(App& app);                                      // step 5
void resetMainScreenState(App& app, const StartupHooks& hooks);  // step 6
void applySettings(App& app);                                    // step 7
void openCatalog(App& app, const StartupHooks& hooks);           // steps 8-14

void reloadCatalog(App& app, const StartupHooks& hooks);   // steps 6-14
void restartProgram(App& app, const StartupHooks& hooks);  // steps 5-14

// Clears the screen, hides the pointer, closes the settings and catalog files and the
// indexes.
void endProgram(App& app, const StartupHooks& hooks);

// Points the key loop's reload, restart and endProgram actions at the steps above.
void installStartupActions(App& app, const StartupHooks& hooks);

}  // namespace vlm

#endif  // VLM_FRAME_STARTUP_H_
