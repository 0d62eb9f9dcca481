// What the main screen is doing (the screen mode, shown as a label on row 2) and whether a
// walk to the output destination runs on its own.
#ifndef VLM_FRAME_STATE_MODES_H_
#define VLM_FRAME_STATE_MODES_H_

#include <cstdint>

#include "frame/state/destinations.h"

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

// True while a walk to its destination advances one slice per pass of the key loop (it does
// not wait on an entry shown).
constexpr bool outputRunning(int mode, int destination) {
  const DestinationDescriptor* d = destinationOf(destination);
  if (d == nullptr) return false;
  switch (mode) {
    case kModeSearch:
    case kModeAlphaSearch:
      return d->slicedInSearches;
    case kModeListing:
    case kModeGlobalSearch:
    case kModeAlphaListing:
      // With the monitor the walk waits on the entry shown.
      return d->sink != OutputSink::kShown;
    default:
      return false;
  }
}

}  // namespace vlm

#endif  // VLM_FRAME_STATE_MODES_H_
