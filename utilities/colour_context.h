// What the colour settings, the title prompt and the insert indicator work with: the
// machine, the screen, the program's colours and beep, the settings file and the entry
// screen's insert flag.
#ifndef VLM_UTILITIES_COLOUR_CONTEXT_H_
#define VLM_UTILITIES_COLOUR_CONTEXT_H_

#include "frame/fields/lock_indicators.h"
#include "frame/settings_file.h"
#include "frame/state/entry_state.h"
#include "frame/state/program_state.h"
#include "frame/toolbox/toolbox.h"
#include "platform/platform.h"

namespace vlm {

struct ColourContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  ColourContext(Whole& whole)  // NOLINT(google-explicit-constructor)
      : platform(whole.platform),
        toolbox(whole.toolbox),
        state(whole.state),
        settings(whole.settings),
        entry(whole.entry),
        lockIndicators(whole.lockIndicators) {}

  platform::Platform& platform;
  Toolbox& toolbox;
  ProgramState& state;
  SettingsFile& settings;
  EntryState& entry;
  LockIndicators& lockIndicators;
};

}  // namespace vlm

#endif  // VLM_UTILITIES_COLOUR_CONTEXT_H_
