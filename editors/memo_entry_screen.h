// What the memo editor asks of the entry screen when it gives the screen back: the insert
// indicator drawn again after a memo was edited, and the saved entry shown again after its
// memo was detached. The editors own this interface; the entry screen implements it
// (catalog/entry_screen_for_editors.h) and programs/ sets it in the editors' state. With
// none set the memo editor leaves both undone.
#ifndef VLM_EDITORS_MEMO_ENTRY_SCREEN_H_
#define VLM_EDITORS_MEMO_ENTRY_SCREEN_H_

namespace vlm {

class MemoEntryScreen {
 public:
  virtual ~MemoEntryScreen() = default;

  virtual void drawInsertIndicator() {}
  virtual void loadCurrentEntry() {}
};

// What the editors keep in the program state.
struct EditorState {
  MemoEntryScreen* entryScreen = nullptr;  // the entry screen the memo editor returns to
};

}  // namespace vlm

#endif  // VLM_EDITORS_MEMO_ENTRY_SCREEN_H_
