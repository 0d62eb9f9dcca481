// The operations the key loop and the menu tree hand work to. Each is a hook that the
// program fills from the module that owns it (programs/vlm_main.cc); a hook left empty does
// nothing and control goes back to the key loop, so the frame runs with whatever modules
// exist. Every hook returns where control goes next.
#ifndef VLM_FRAME_STATE_ACTIONS_H_
#define VLM_FRAME_STATE_ACTIONS_H_

#include <functional>
#include <string>

#include "frame/state/next.h"

namespace vlm {

// The current settings that some menu items show. Filled by the menuSettings hook; the
// menu texts are built from it when a menu opens.
struct MenuSettings {
  bool caseSensitive = false;    // case flag of the searches
  bool chainOn = false;          // the sort chain is kept
  std::string destinationLabel;  // label of the report destination, e.g. " MONITOR  "
  int pageLength = 66;
  bool dashedLine = false;
  bool columnHeadings = false;
  int lockTopLine = 0;  // 0 off, 1 on, 2 no space for it
  std::string reportFormatName;
};

struct Actions {
  using Action = std::function<Next()>;
  using CodedAction = std::function<Next(int)>;
  using KeyAction = std::function<Next(const std::string&)>;

  // --- The catalog and the program's life ---
  std::function<MenuSettings()> menuSettings;
  // Reload: the main-screen state, the settings and the catalog read again. Restart: the
  // same, after the screen configuration is set up again.
  std::function<void()> reload;
  std::function<void()> restart;
  // Closes every file and index before the program ends.
  std::function<void()> endProgram;

  // --- The entry screen ---
  std::function<void()> drawForm;
  std::function<void()> drawInsertIndicator;
  std::function<void()> loadCurrentEntry;  // mode 1: the saved entry shown
  std::function<void()> repairEntryCount;
  std::function<void()> placeCursor;  // cursor to the edit position
  CodedAction extendedKey;            // scan code of an extended key the frame does not take
  Action tab;
  Action enter;
  Action backspace;
  KeyAction typeCharacter;
  std::function<Next(int, int)> clickForm;  // row, column
  KeyAction entryModeKey;                   // keys of modes 0 and 1

  Action saveEntry;
  Action previousEntry;
  Action nextEntry;
  Action goToEntry;
  Action copyPreviousEntry;
  Action copyEntry;  // asks for the entry's number
  Action toggleDeleted;
  Action detachMemo;

  // --- Searches and listings ---
  Action listByNumbers;
  Action alphaListing;
  Action sequentialSearch;
  Action indexSearch;
  Action findDeleted;
  Action globalSearch;
  Action setStartingPoint;
  Action searchBackStep;  // Edit, previous entry while a search runs (mode 5)
  Action nextDeleted;
  Action continueOutput;              // one step of a listing sent to a device
  Action continueWalk;                // Search, continue: the running walk's next step
  std::function<void()> stopListing;  // F9 while listing: restart the sort chain walk
  KeyAction searchModeKey;            // keys of modes 4-9 and 12
  Action quickViewBrowser;
  CodedAction quickViewPage;  // the key, kMainF1 or kMainF2

  // --- Settings kept in the catalog format ---
  Action toggleCaseFlag;
  Action toggleDashedLine;
  Action toggleColumnHeadings;

  // --- Reports ---
  Action printEntry;
  Action totals;
  Action chooseDestination;
  Action setPageLength;
  Action loadReportFormat;

  // --- Modules entered with a request code ---
  CodedAction catalogUtility;  // a UtilityCode (frame/state/request_codes.h)
  CodedAction sortModule;      // a SortCode
  CodedAction reportModule;    // a ReportCode
  CodedAction colourModule;    // a ColourCode
  Action makeIndexes;
  Action reserveSpace;
  Action eliminateDeleted;
  Action macroEditor;
  Action calculator;
};

}  // namespace vlm

#endif  // VLM_FRAME_STATE_ACTIONS_H_
