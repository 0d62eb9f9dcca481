// What both field editors share: the answers every field gives alike, run by the modal
// driver, and placing the cursor inside a field that may run on past column 80.
#ifndef VLM_FRAME_FIELDS_FIELD_INPUT_H_
#define VLM_FRAME_FIELDS_FIELD_INPUT_H_

#include <string>

#include "frame/fields/lock_indicators.h"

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

// Runs a field on the modal driver: keeps the lock indicators up to date and hands the
// field what the user does, until it ends; returns the exit code. A press reaches the field
// at once; one that ends the field takes its release. The answers
// every field shares come first: the right button and ESC cancel, Shift-TAB and Up go back,
// Down, TAB and ENTER are done, and a field whose cursor went past its end is done. Every
// character of a key that delivers several counts as typed, up to the one that ends the
// field or moves its cursor past its end.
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
