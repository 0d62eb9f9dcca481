#include "frame/toolbox/modal_driver.h"

#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/toolbox.h"

namespace vlm {

namespace {

// A waiting key, else a press: the left button, then the right (or the other way round).
bool takeEvent(Toolbox& tb, const ModalRules& rules, ModalEvent* event) {
  platform::Console& con = tb.console();
  if (!con.keyboard.empty()) {
    event->kind = ModalEvent::kKey;
    event->key = con.keyboard.pop();
    return true;
  }
  if (!rules.takesPresses || !tb.mousePresent()) return false;
  for (int i = 0; i < 2; ++i) {
    int b = rules.rightButtonFirst ? 1 - i : i;
    if (b == 1 && !rules.takesRightButton) continue;
    platform::PressCount press = con.mouse.presses(b);
    if (press.count > 0) {
      event->kind = ModalEvent::kPress;
      event->button = b;
      event->x = press.x;
      event->y = press.y;
      event->count = press.count;
      return true;
    }
  }
  return false;
}

// Answers every key and press with "done".
class AnyEvent : public ModalScreen {
 public:
  ModalAnswer answer(const ModalEvent& event) override {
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
  for (;;) {
    if (con.keyboard.empty()) con.pump(0);
    ModalAnswer answer = screen.ready();
    if (answer.done) return answer.result;
    ModalEvent event;
    if (!takeEvent(tb, rules, &event)) {
      screen.idle();
      con.waitInput(-1);
      continue;
    }
    bool press = event.kind == ModalEvent::kPress;
    if (press && rules.releaseBeforeAnswer) waitForRelease(tb);
    answer = screen.answer(event);
    if (press && !rules.releaseBeforeAnswer && answer.done && !answer.releaseTaken) {
      waitForRelease(tb);
    }
    if (answer.done) return answer.result;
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
