// The running program: the machine, the toolbox and every piece of state the main module
// owns for the whole run. Each module keeps its own state struct in its own folder; the
// App holds one of each. No module sees the App: each takes a context of the parts it
// uses (EntryContext, SearchContext, ShellContext, ...), made from the App where the hooks
// are wired.
#ifndef VLM_PROGRAMS_APP_H_
#define VLM_PROGRAMS_APP_H_

#include "catalog/files/catalog_description.h"
#include "catalog/files/open_catalog.h"
#include "catalog/shown_entry_totals.h"
#include "editors/macro_file.h"
#include "editors/memo_entry_screen.h"
#include "frame/fields/lock_indicators.h"
#include "frame/settings_file.h"
#include "frame/state/actions.h"
#include "frame/state/entry_state.h"
#include "frame/state/frame_state.h"
#include "frame/state/next.h"
#include "frame/state/program_state.h"
#include "frame/state/report_layout.h"
#include "frame/state/running_totals.h"
#include "frame/state/screen_config.h"
#include "frame/state/search_criteria.h"
#include "frame/toolbox/toolbox.h"
#include "index/index_state.h"
#include "platform/platform.h"
#include "report/dbase_output.h"
#include "report/report_state.h"
#include "search/quick_view.h"
#include "search/search_state.h"

namespace vlm {

struct App {
  explicit App(platform::Platform& p) : platform(p), toolbox(p) {}
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  platform::Platform& platform;
  Toolbox toolbox;
  ProgramState state;
  ScreenConfig screenConfig;
  // The open catalog: its description and its format and entries files.
  CatalogDescription catalog;
  OpenCatalog catalogFiles;
  // The dBase kit and the index handle of every indexed line.
  IndexState indexes{platform.files};
  // PELLMONT.SET, kept open between uses.
  SettingsFile settings;
  // Module state structs are added below as their modules land.
  MacroTable macros;
  EditorState editors;  // the entry screen the memo editor returns to
  EntryState entry;     // the entry screen: grid, edit position, insert flag, copy source
  EntryScreenLinks entryScreenLinks;  // the running totals the entries shown add to
  Actions actions;
  FrameState frame;
  LockIndicators lockIndicators;  // what row 25 shows of Caps Lock and Num Lock
  ReportLayout reportLayout;      // the current report format
  RunningTotals totals;           // value-line totals of the entries shown by walks
  SearchCriteria criteria;        // what the last search gathered from the form
  QuickViewState quickView;       // the quick view list while one is collected or browsed
  DbaseOutput dbaseOutput;        // the dBase table a walk writes
  ReportState report;             // the report being output
  SearchState search;             // the running search or listing
};

}  // namespace vlm

#endif  // VLM_PROGRAMS_APP_H_
