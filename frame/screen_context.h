// What the rows of the main screen (the menu bar, the rules, the mode label, the entry
// number, the key bar) and printing through the error trap work with.
#ifndef VLM_FRAME_SCREEN_CONTEXT_H_
#define VLM_FRAME_SCREEN_CONTEXT_H_

#include "frame/state/actions.h"
#include "frame/state/catalog_view.h"
#include "frame/state/entry_state.h"
#include "frame/state/frame_state.h"
#include "frame/state/program_state.h"
#include "frame/toolbox/toolbox.h"
#include "platform/platform.h"

namespace vlm {

struct ScreenContext {
  // Made from the whole program state, or from a wider context holding these parts.
  template <class Whole>
  ScreenContext(Whole& whole)  // NOLINT(google-explicit-constructor)
      : platform(whole.platform),
        toolbox(whole.toolbox),
        state(whole.state),
        frame(whole.frame),
        actions(whole.actions),
        catalogView(viewOf(whole)),
        entry(whole.entry) {}

  // The catalog's numbers, from the catalog or from another screen context.
  template <class Whole>
  static CatalogView viewOf(Whole& whole) {
    if constexpr (requires { whole.catalogView; }) {
      return whole.catalogView;
    } else {
      return {whole.catalog.currentEntry, whole.catalog.entryCount, whole.catalog.hasFormat};
    }
  }

  platform::Platform& platform;
  Toolbox& toolbox;
  ProgramState& state;
  FrameState& frame;
  Actions& actions;
  CatalogView catalogView;  // the open catalog's entry numbers and format flag
  EntryState& entry;        // the entry screen: the no-format notice moves its edit position
};

}  // namespace vlm

#endif  // VLM_FRAME_SCREEN_CONTEXT_H_
