/*
 * Runs a screen as a loop that turns keyboard and mouse state into events and hands them over
 * until an answer says done. A round asks ready() first, then takes a key, or failing that a
 * button and a pointer move, and waits after idle() when nothing came. The callback form of
 * runModal and waitModalEvent wrap small screens around that same loop.
 */
#include "frame/toolbox/modal_driver.h"

#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/toolbox.h"

namespace vlm {

namespace {

bool takeKey(platform::Console& con, ModalEvent* event) {
  if (con.keyboard.empty()) return false;
  event->kind = ModalEvent::kKey;
  event->key = con.keyboard.pop();
  return true;
}

// A press (or a release) of the left button, then the right (or the other way round).
bool takeButton(Toolbox& tb, const ModalRules& rules, ModalEvent* event) {
  if (!rules.takesPresses || !tb.mousePresent()) return false;
  platform::Console& con = tb.console();
  for (int i = 0; i < 2; ++i) {
    // With rightButtonFirst the order is 1, 0 instead of 0, 1. The first button with a count wins;
    // the other's count is left unread for a later round.
    int b = rules.rightButtonFirst ? 1 - i : i;
    if (b == 1 && !rules.takesRightButton) continue;
    platform::PressCount press = rules.takesReleases ? con.mouse.releases(b) : con.mouse.presses(b);
    if (press.count > 0) {
      event->kind = rules.takesReleases ? ModalEvent::kRelease : ModalEvent::kPress;
      event->button = b;
      event->x = press.x;
      event->y = press.y;
      event->count = press.count;
      return true;
    }
  }
  return false;
}

// The cell the pointer is on, counted from 1.
struct PointerCell {
  int row = 0;
  int column = 0;
  bool operator==(const PointerCell&) const = default;
};

// Cells are 8 pixels square: x 0 to 7 is column 1, x 15 is 15 / 8 + 1 = 2.
PointerCell cellOf(const platform::MouseStatus& s) { return PointerCell{s.y / 8 + 1, s.x / 8 + 1}; }

// The pointer's arrival on a cell other than *last, which it becomes.
bool takeMove(Toolbox& tb, PointerCell* last, ModalEvent* event) {
  if (!tb.mousePresent()) return false;
  platform::MouseStatus s = tb.console().mouse.status();
  PointerCell now = cellOf(s);
  if (now == *last) return false;
  *last = now;
  event->kind = ModalEvent::kMove;
  event->x = s.x;
  event->y = s.y;
  return true;
}

// Answers every key and press with "done".
class AnyEvent : public ModalScreen {
 public:
  ModalAnswer answer(const ModalEvent& event) override {
    // A copy, because the loop's event lasts for one round.
    event_ = event;
    return modalDone(0);
  }
  const ModalEvent& event() const { return event_; }

 private:
  ModalEvent event_;
};

}  // namespace

int runModal(Toolbox& tb, ModalScreen& screen, ModalRules rules) {
  platform::Console& con = tb.console();
  PointerCell last;
  // Starting from the present cell keeps a resting pointer from counting as a move in the first
  // round.
  if (rules.takesMoves && tb.mousePresent()) last = cellOf(con.mouse.status());
  for (;;) {
    if (con.keyboard.empty()) con.pump(0);
    // Asked before input is taken, so a screen that ends here leaves a waiting key in the buffer.
    ModalAnswer answer = screen.ready();
    if (answer.done) return answer.result;
    ModalEvent event;
    if (takeKey(con, &event)) {
      answer = screen.answer(event);
      if (answer.done) return answer.result;
      // Waiting keys are used up before the mouse is looked at.
      continue;
    }
    bool handed = false;
    if (takeButton(tb, rules, &event)) {
      handed = true;
      bool press = event.kind == ModalEvent::kPress;
      // The event already holds the place of the press, so moving the pointer before letting go
      // does not change it.
      if (press && rules.releaseBeforeAnswer) waitForRelease(tb);
      answer = screen.answer(event);
      // A press that leaves the screen open does not wait here; one that closes it must not pass
      // its release on to the next screen.
      if (press && !rules.releaseBeforeAnswer && answer.done && !answer.releaseTaken) {
        waitForRelease(tb);
      }
      if (answer.done) return answer.result;
    }
    if (rules.takesMoves && takeMove(tb, &last, &event)) {
      handed = true;
      answer = screen.answer(event);
      if (answer.done) return answer.result;
    }
    if (!handed) {
      screen.idle();
      con.waitInput(rules.waitTicks);
    }
  }
}

int runModal(Toolbox& tb, const ModalAnswerer& answer, ModalRules rules) {
  class Answers : public ModalScreen {
   public:
    explicit Answers(const ModalAnswerer& a) : a_(a) {}
    ModalAnswer answer(const ModalEvent& event) override { return a_(event); }

   private:
    const ModalAnswerer& a_;
  } screen(answer);
  return runModal(tb, screen, rules);
}

ModalEvent waitModalEvent(Toolbox& tb, ModalRules rules) {
  AnyEvent any;
  runModal(tb, any, rules);
  return any.event();
}

}  // namespace vlm
