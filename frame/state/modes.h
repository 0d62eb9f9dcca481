// What the main screen is doing (the screen mode, shown as a label on row 2) and where the
// searches, listings and reports send their entries (the output destination).
#ifndef VLM_FRAME_STATE_MODES_H_
#define VLM_FRAME_STATE_MODES_H_

#include <cstdint>

namespace vlm {

// Screen modes (screenMode).
enum ScreenMode : int16_t {
  kModeMakeEntries = 0,     // typing a new entry
  kModeEdit = 1,            // browsing and editing saved entries
  kModeUtility = 2,         // a utility is running
  kModeIndexing = 3,        // index building
  kModeAlphaListing = 4,    // alphabetical listing
  kModeSearch = 5,          // sequential search
  kModeAlphaSearch = 6,     // the sequential search while it starts
  kModeListing = 7,         // index search
  kModeFindDeleted = 8,     // stepping through deleted entries
  kModeGlobalSearch = 9,    // global search
  kModeSearchToo = 10,      // sequential search, the same label as kModeSearch
  kModeQuickView = 11,      // an entry opened from the quick view list
  kModeSearchResults = 12,  // a search listing its results (the label stays)
  kModeMainScreen = 13,     // main screen, no activity
};

// Typing or editing an entry.
constexpr bool isEntryMode(int mode) { return mode == kModeMakeEntries || mode == kModeEdit; }
// A search or listing walking the entries (alpha listing to global search).
constexpr bool isWalkMode(int mode) {
  return mode >= kModeAlphaListing && mode <= kModeGlobalSearch;
}
// Any activity besides typing and editing (a utility to a search listing its results).
constexpr bool isActivityMode(int mode) {
  return mode >= kModeUtility && mode <= kModeSearchResults;
}

// Output destinations (outputDestination).
enum Destination : int16_t {
  kToMonitor = 1,
  kToPrinterContinuous = 2,
  kToPrinterSheets = 3,
  kToFile = 4,  // an ASCII (document) file
  kToDbase = 5,
  kToQuickView = 6,
  kToLabels = 7,
};
inline constexpr int kDestinationCount = 7;

// The label of a destination (" MONITOR  " for the monitor); "" for an unknown code.
inline const char* destinationLabel(int destination) {
  static const char* const kLabels[] = {" MONITOR  ", "PRINTER -C", "PRINTER -S", "ASCII File",
                                        "dBase File", "QUICK VIEW", " LABELS   "};
  return destination >= kToMonitor && destination <= kToLabels ? kLabels[destination - 1] : "";
}

// True while a walk to its destination advances one slice per pass of the key loop (it does
// not wait on an entry shown).
constexpr bool outputRunning(int mode, int destination) {
  switch (mode) {
    case kModeSearch:
    case kModeAlphaSearch:
      return destination >= kToPrinterContinuous && destination <= kToQuickView;
    case kModeListing:
    case kModeGlobalSearch:
      // With the monitor the walk waits on the entry shown.
      return destination > kToMonitor;
    case kModeAlphaListing:
      return destination >= kToPrinterContinuous && destination <= kToLabels;
    default:
      return false;
  }
}

}  // namespace vlm

#endif  // VLM_FRAME_STATE_MODES_H_
