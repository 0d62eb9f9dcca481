// What both field editors share: reading one key or button press, waiting without spinning,
// and placing the cursor inside a field that may run on past column 80.
#ifndef VLM_FRAME_FIELDS_FIELD_INPUT_H_
#define VLM_FRAME_FIELDS_FIELD_INPUT_H_

#include <string>

namespace vlm {

class Toolbox;

struct FieldEvent {
  enum Kind { kNothing, kKey, kLeftButton, kRightButton };
  Kind kind = kNothing;
  std::string key;  // for kKey: one character, or 0 and a scan code
  int x = 0;        // for kLeftButton: where it was pressed, in pixels
  int y = 0;
};

// Brings in what the devices reported, without waiting; call before showing the lock
// indicators, so that a lock pressed while the field waits shows at once.
void gatherInput(Toolbox& tb);

// Takes what the user did, as gathered: a key before a button press. It never takes input
// from the device itself, so the wait that follows cannot sleep through a press.
FieldEvent pollField(Toolbox& tb);

// Blocks until a key, a mouse change or another device report arrives.
void waitForInput(Toolbox& tb);

// Shows the mouse pointer unless it is showing already.
void showPointerOnce(Toolbox& tb);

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
