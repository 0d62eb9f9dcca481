// What F1, F2 and F3 mean in each screen mode, and in the waits where a walk reads these
// keys itself: the step a key asks for. The key loop, the entry screen, the walks and their
// prompts all ask here, so that the meaning of these keys in a mode is written once.
#ifndef VLM_FRAME_STATE_MODE_KEYS_H_
#define VLM_FRAME_STATE_MODE_KEYS_H_

#include "frame/state/modes.h"

namespace vlm {

enum class ModeStep {
  kNone,               // no step: the key goes on as any other key
  kPreviousEntry,      // Edit mode, and the entry before the current one
  kNextEntry,          // Edit mode, and the entry after the current one
  kCopyPreviousEntry,  // the previous entry copied into the form
  kWalkBack,           // the walk shown steps back; a running walk turns backwards
  kWalkOn,             // the walk shown goes on; a running walk turns forwards
  kListByNumbers,      // the listing by entry numbers
  kBackToList,         // back to the quick view list
};

// The waits in which a walk reads F1-F3 itself rather than through the key loop.
enum class WalkWait {
  kRangeListing,    // the listing by entry numbers, waiting on the entry it shows
  kIndexSearchEnd,  // the end-of-range prompt and the end-of-index window of an index search
};

// The steps of F1, F2 and F3 in one mode or wait.
struct KeySteps {
  ModeStep f1 = ModeStep::kNone;
  ModeStep f2 = ModeStep::kNone;
  ModeStep f3 = ModeStep::kNone;

  // The step of the key Fn (n = 1 for F1); every other key has none.
  constexpr ModeStep of(int functionKey) const {
    switch (functionKey) {
      case 1:
        return f1;
      case 2:
        return f2;
      case 3:
        return f3;
      default:
        return ModeStep::kNone;
    }
  }
};

constexpr KeySteps modeKeySteps(int mode) {
  using S = ModeStep;
  switch (mode) {
    case kModeMainScreen:
    case kModeMakeEntries:
      return {S::kPreviousEntry, S::kNone, S::kCopyPreviousEntry};
    case kModeEdit:
      return {S::kPreviousEntry, S::kNextEntry, S::kCopyPreviousEntry};
    case kModeSearch:
      return {S::kWalkBack, S::kWalkOn, S::kListByNumbers};
    case kModeAlphaListing:
    case kModeListing:
      return {S::kWalkBack, S::kWalkOn, S::kNone};
    case kModeFindDeleted:
    case kModeGlobalSearch:
      return {S::kNone, S::kWalkOn, S::kNone};
    case kModeQuickView:
      return {S::kBackToList, S::kBackToList, S::kNone};
    default:  // a utility, indexing, a search starting, a search listing its results
      return {};
  }
}

constexpr KeySteps waitKeySteps(WalkWait wait) {
  using S = ModeStep;
  switch (wait) {
    case WalkWait::kRangeListing:
      return {S::kWalkBack, S::kWalkOn, S::kNone};
    case WalkWait::kIndexSearchEnd:
      // The keys of the entry screen.
      return {S::kPreviousEntry, S::kNextEntry, S::kNone};
  }
  return {};
}

// The step the key Fn asks for in a screen mode.
constexpr ModeStep modeStep(int mode, int functionKey) {
  return modeKeySteps(mode).of(functionKey);
}
// The step the key Fn asks for in a wait of a walk.
constexpr ModeStep waitStep(WalkWait wait, int functionKey) {
  return waitKeySteps(wait).of(functionKey);
}

}  // namespace vlm

#endif  // VLM_FRAME_STATE_MODE_KEYS_H_
