// The field editors every prompt of the program uses: one for texts, one for numbers.
//
// Both edit in place, starting at the cursor position, keep the CAP and NUM indicators of
// row 25 up to date and end with an exit code that tells the caller how the user left:
//
//   0  done, go forward: ENTER, TAB, Down, or the field filled up / the cursor moved past
//      its end
//   1  go back: Up, Shift-TAB, or Left on the first position
//   2  cancelled: ESC or the right mouse button
//   5  the left mouse button was pressed (text editor only)
//
// The editors wait for input without spinning and hide the cursor when they return.
#ifndef VLM_FRAME_FIELDS_FIELDS_H_
#define VLM_FRAME_FIELDS_FIELDS_H_

#include <memory>
#include <string>

#include "frame/fields/lock_indicators.h"
#include "frame/toolbox/modal_driver.h"

namespace vlm {

class Toolbox;

enum FieldExit : int {
  kFieldDone = 0,
  kFieldBack = 1,
  kFieldCancelled = 2,
  kFieldMouse = 5,
};

// The tune played when a digits-only field refuses a character.
inline constexpr const char* kRefusalTune = "L16O3EC";

// Edits `text` in a field of maxLength characters drawn in `attribute` from the cursor on.
// With upperCase, letters a-z are typed as A-Z; with digitsOnly non-zero, only 0-9 are
// accepted. On exit code 5, digitsOnly receives the mouse x and attribute the mouse y (in
// pixels). A text longer than maxLength comes back unchanged at once with exit code 0.
//
// Keys: Home, End, Left, Right, Ctrl-Left / Ctrl-Right (word moves), Ins (insert mode, not
// possible past the end of the text or in a full field), Del, Backspace, Ctrl-End (erase to
// the end), ALT-C (clear), ALT-R (the text as given, start over).
//
// `locks` is the indicator state the caller keeps; without one, the editor starts from
// "both off" for this call.
void editText(Toolbox& tb, std::string& text, int maxLength, bool upperCase, int& digitsOnly,
              int& exitCode, int& attribute, LockIndicators* locks = nullptr);

// The text field of editText as a modal screen, for a screen of its own that edits several
// fields one after another without leaving the modal driver (a list whose lines are edited
// in turn): it hands the field its ready() and answer() until the field is done, with the
// exit code as the result, then takes the text from finish(). Constructed, the field is
// drawn at the cursor and the cursor shown, as editText starts it; a press that ends it has
// taken its release. A text longer than maxLength is done at once and comes back unchanged.
class TextFieldEditor : public ModalScreen {
 public:
  TextFieldEditor(Toolbox& tb, const std::string& text, int maxLength, int attribute,
                  LockIndicators& locks, bool upperCase = false, bool digitsOnly = false);
  ~TextFieldEditor() override;
  TextFieldEditor(const TextFieldEditor&) = delete;
  TextFieldEditor& operator=(const TextFieldEditor&) = delete;

  ModalAnswer ready() override;
  ModalAnswer answer(const ModalEvent& event) override;
  // Runs the field alone on the modal driver and returns its exit code.
  int run();
  // Once the field is done: its text; the cursor is hidden.
  std::string finish();
  // Where the left button was pressed, in pixels, when that ended the field (exit code 5).
  int pressX() const;
  int pressY() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;  // none for a text too long for the field
  std::string tooLong_;
};

// Edits a number right-justified in a field of `width` characters at the cursor, with
// `decimals` places after the point (0 = whole numbers). `value` holds a single's value and
// comes back as one. Digits enter from the right, as on a calculator, until Left, Right or
// "." leave that mode; then a digit replaces the character under the cursor. A field left
// unchanged gives back the value exactly as it came.
void editNumber(Toolbox& tb, double& value, int width, int decimals, int& exitCode, int attribute,
                LockIndicators* locks = nullptr);

// The number field of editNumber as a modal screen, for a screen of its own that edits it
// among other fields (see TextFieldEditor): constructed, it is drawn at the cursor as
// editNumber starts it; finish() gives the value as editNumber would. A width below 1 is
// done at once.
class NumberFieldEditor : public ModalScreen {
 public:
  NumberFieldEditor(Toolbox& tb, double value, int width, int decimals, int attribute,
                    LockIndicators& locks);
  ~NumberFieldEditor() override;
  NumberFieldEditor(const NumberFieldEditor&) = delete;
  NumberFieldEditor& operator=(const NumberFieldEditor&) = delete;

  ModalAnswer ready() override;
  ModalAnswer answer(const ModalEvent& event) override;
  // Runs the field alone on the modal driver and returns its exit code.
  int run();
  // Once the field is done: its value, the one given when the field was left unchanged;
  // the cursor is hidden.
  double finish();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;  // none for a field without room
  double given_;
};

}  // namespace vlm

#endif  // VLM_FRAME_FIELDS_FIELDS_H_
