// The entry screen as the memo editor sees it (editors/memo_entry_screen.h).
#ifndef VLM_CATALOG_ENTRY_SCREEN_FOR_EDITORS_H_
#define VLM_CATALOG_ENTRY_SCREEN_FOR_EDITORS_H_

#include "catalog/entry_context.h"
#include "editors/memo_entry_screen.h"

namespace vlm {

class EntryScreenForEditors : public MemoEntryScreen {
 public:
  explicit EntryScreenForEditors(EntryContext ctx) : ctx_(ctx) {}

  void drawInsertIndicator() override;
  void loadCurrentEntry() override;

 private:
  EntryContext ctx_;
};

}  // namespace vlm

#endif  // VLM_CATALOG_ENTRY_SCREEN_FOR_EDITORS_H_
