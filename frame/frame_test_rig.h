// A headless machine with an App on it, the shipped help file in its folder and the menu
// texts loaded, for the main-screen tests.
#ifndef VLM_FRAME_FRAME_TEST_RIG_H_
#define VLM_FRAME_FRAME_TEST_RIG_H_

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "frame/help_file.h"
#include "frame/screen_setup.h"
#include "platform/headless/headless_platform.h"
#include "programs/app.h"

namespace vlm::testing {

inline std::string shippedHelpFile() {
  std::ifstream in(std::string(VLM_SOURCE_ROOT) + "/support/PELLMONT.HLP", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct FrameRig {
  FrameRig() {
    rig.writeFile(kHelpFileName, shippedHelpFile());
    app.toolbox.probeMouse();
    fillScreenConfig(app.screenConfig, 6, true);
    loadMenuTexts(app);
    setView({6, 5, true});
  }
  // The open catalog's entry numbers and format flag.
  struct View {
    int32_t currentEntry;
    int32_t entryCount;
    bool hasFormat;
  };
  void setView(View v) {
    app.catalog.currentEntry = v.currentEntry;
    app.catalog.entryCount = v.entryCount;
    app.catalog.hasFormat = v.hasFormat;
  }
  std::string text(int row, int col, int n) const { return rig.console.textAt(row, col, n); }
  int attr(int row, int col) const { return rig.console.attrAt(row, col); }

  platform::HeadlessPlatform rig;
  App app{rig.platform};
};

}  // namespace vlm::testing

#endif  // VLM_FRAME_FRAME_TEST_RIG_H_
