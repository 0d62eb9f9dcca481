// What the problem report works with: the machine, the screen and the settings file (a
// problem with the catalog name sets the default name there).
#ifndef VLM_DESK_PROBLEM_CONTEXT_H_
#define VLM_DESK_PROBLEM_CONTEXT_H_

#include "frame/settings_file.h"
#include "frame/toolbox/toolbox.h"
#include "platform/platform.h"

namespace vlm {

struct ProblemContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  ProblemContext(Whole& whole)  // NOLINT(google-explicit-constructor)
      : platform(whole.platform), toolbox(whole.toolbox), settings(whole.settings) {}

  platform::Platform& platform;
  Toolbox& toolbox;
  SettingsFile& settings;
};

}  // namespace vlm

#endif  // VLM_DESK_PROBLEM_CONTEXT_H_
