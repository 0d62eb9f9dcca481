// What both field editors share: the answers every field gives alike, run by the modal
// driver, and placing the cursor inside a field that may run on past column 80.
#ifndef VLM_FRAME_FIELDS_FIELD_INPUT_H_
#define VLM_FRAME_FIELDS_FIELD_INPUT_H_

#include <string>

#include "frame/fields/lock_indicators.h"
#include "frame/toolbox/modal_driver.h"

namespace vlm {

class Toolbox;

// Shows the mouse pointer unless it is showing already.
void showPointerOnce(Toolbox& tb);

// What a field answers to a key or press: kFieldGoesOn, or the exit code that ends it.
inline constexpr int kFieldGoesOn = -1;

// A field the modal loop runs: the editor's own answers to what the user does.
class ModalField {
 public:
  virtual ~ModalField() = default;
  // The cursor went past the field's last position: the field is done.
  virtual bool pastEnd() const = 0;
  virtual void placeCursor() const = 0;
  // The left button pressed at pixel (x, y).
  virtual int leftButton(int x, int y) = 0;
  // An extended key other than the ones every field answers alike.
  virtual int extendedKey(int scan) = 0;
  // A character other than TAB, ENTER and ESC.
  virtual int character(unsigned char c) = 0;
};

// A field as the modal driver runs it, alone or as the part of a screen of its own that
// goes from one field to the next. It keeps the lock indicators up to date and hands the
// field what the user does, until the field ends with its exit code. A press reaches the
// field at once; one that ends the field has taken its release when the answer comes back.
// The answers every field shares come first: the right button and ESC cancel, Shift-TAB
// and Up go back, Down, TAB and ENTER are done, and a field whose cursor went past its end
// is done. Every character of a key that delivers several counts as typed, up to the one
// that ends the field or moves its cursor past its end.
class FieldScreen : public ModalScreen {
 public:
  FieldScreen(Toolbox& tb, LockIndicators& shown, ModalField& field)
      : tb_(tb), shown_(shown), field_(field) {}
  ModalAnswer ready() override;
  ModalAnswer answer(const ModalEvent& event) override;

 private:
  Toolbox& tb_;
  LockIndicators& shown_;
  ModalField& field_;
};

// A screen that edits fields one after another without leaving the modal driver (a list
// whose lines are edited in turn, a question asked again): it hands the field of the moment
// what the user does, and when the field ends asks fieldEnded what comes next, which opens
// the next field or ends the screen. Run it by fieldRules().
class FieldSequence : public ModalScreen {
 public:
  ModalAnswer ready() final;
  ModalAnswer answer(const ModalEvent& event) final;

 protected:
  // The field being edited.
  virtual ModalScreen& field() = 0;
  // The field ended with its exit code: true when that ends the screen too, with *result
  // as its result; false once the next field is open.
  virtual bool fieldEnded(int exitCode, int* result) = 0;
};

// The rules a field runs by: presses at once.
ModalRules fieldRules();

// Runs a field alone on the modal driver (a FieldScreen) and returns its exit code.
int runModalField(Toolbox& tb, LockIndicators& shown, ModalField& field);

// A field's place on screen: the cell of the cursor when the editor started, counted
// row by row from 0.
class FieldPlace {
 public:
  explicit FieldPlace(Toolbox& tb);
  // Cursor to position p (from 1) of the field; past the last cell of the screen it stays
  // on that cell.
  void locate(int p) const;
  // Draws text from the field's first position.
  void draw(const std::string& text, int attribute) const;

 private:
  Toolbox& tb_;
  int row_;
  int column_;
};

}  // namespace vlm

#endif  // VLM_FRAME_FIELDS_FIELD_INPUT_H_
