// The editing keys the text field, the number field, the entry form and the memo editor
// share: what an extended key's scan code does wherever it does the same thing in all of
// them. Keys whose meaning differs (Ctrl-End erases to the end of a field but goes to the
// last line of a memo) and each editor's own keys stay with the editor.
#ifndef VLM_FRAME_FIELDS_EDITING_KEYS_H_
#define VLM_FRAME_FIELDS_EDITING_KEYS_H_

#include "platform/keys.h"

namespace vlm {

enum class EditKey {
  kNone,       // not a shared editing key
  kLeft,       // one character left
  kRight,      // one character right
  kUp,         // the line above
  kDown,       // the line below
  kHome,       // the start of the line or field
  kEnd,        // the end of its text
  kWordLeft,   // Ctrl-Left: the start of the word before
  kWordRight,  // Ctrl-Right: the start of the next word
  kInsert,     // Ins: insert mode on or off
  kDelete,     // Del: the character under the cursor goes
};

constexpr EditKey editKeyOf(int scan) {
  switch (scan) {
    case key::kLeft:
      return EditKey::kLeft;
    case key::kRight:
      return EditKey::kRight;
    case key::kUp:
      return EditKey::kUp;
    case key::kDown:
      return EditKey::kDown;
    case key::kHome:
      return EditKey::kHome;
    case key::kEnd:
      return EditKey::kEnd;
    case key::kCtrlLeft:
      return EditKey::kWordLeft;
    case key::kCtrlRight:
      return EditKey::kWordRight;
    case key::kIns:
      return EditKey::kInsert;
    case key::kDel:
      return EditKey::kDelete;
    default:
      return EditKey::kNone;
  }
}

}  // namespace vlm

#endif  // VLM_FRAME_FIELDS_EDITING_KEYS_H_
