// Feeds arbitrary bytes to the whole help-file reader as the program uses it: the menu texts
// loaded at start (or the file refused with the support-files message) and every help topic
// shown in its window and closed by a key. Nothing may crash or hang; a window always closes.
#include <cstdint>
#include <string>

#include "frame/help_file.h"
#include "platform/fault.h"
#include "platform/headless/headless_platform.h"
#include "programs/app.h"

namespace {

vlm::platform::HeadlessPlatform& rig() {
  static auto* r = new vlm::platform::HeadlessPlatform;
  return *r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rig().writeFile(vlm::kHelpFileName, std::string(reinterpret_cast<const char*>(data), size));
  vlm::App app{rig().platform};
  try {
    vlm::loadMenuTexts(app);
    for (int topic = 0; topic <= 8; ++topic) {
      if (vlm::helpTopicStart(topic) != 0) rig().console.key("x");
      vlm::showHelpTopic(app, topic);
      if (app.toolbox.windowLevel() != 0) __builtin_trap();
    }
  } catch (const vlm::platform::Fault&) {
    // A help file that cannot be read goes to the error trap.
  }
  // Nothing scripted for this input is left for the next.
  while (!rig().console.scriptEmpty()) rig().console.pump(0);
  while (!rig().console.keyboard.empty()) rig().console.keyboard.pop();
  return 0;
}
