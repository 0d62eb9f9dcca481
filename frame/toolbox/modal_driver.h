// The one modal loop: a screen that waits for the user answers each key or mouse press it
// is handed, and the driver does the waiting. The driver reads the keyboard before the
// mouse, blocks between looks (the clock of the tests moves only when told, so a test
// never sleeps), and takes a click as a press and its release. A screen that follows the
// pointer (a pull-down menu) is handed the releases and the pointer's moves instead, and
// one that tries something again now and then (a printer) is asked again after a time.
#ifndef VLM_FRAME_TOOLBOX_MODAL_DRIVER_H_
#define VLM_FRAME_TOOLBOX_MODAL_DRIVER_H_

#include <functional>
#include <string>

namespace vlm {

class Toolbox;

// One thing the user did, as a modal screen is handed it.
struct ModalEvent {
  // kRelease and kMove come only to a screen whose rules ask for them.
  enum Kind { kKey, kPress, kRelease, kMove };
  Kind kind = kKey;
  std::string key;  // for kKey: one character, or 0 and a scan code
  int button = 0;   // for kPress and kRelease: 0 left, 1 right
  // Where it was pressed (kPress) or let go (kRelease), or where the pointer is now (kMove),
  // in pixels.
  int x = 0;
  int y = 0;
  // For kPress and kRelease: presses (releases) of that button since the last look (2: a
  // double click).
  int count = 0;
  bool isKey() const { return kind == kKey; }
  bool isPress(int b) const { return kind == kPress && button == b; }
  bool isRelease(int b) const { return kind == kRelease && button == b; }
  bool isMove() const { return kind == kMove; }
};

// A screen's answer: it goes on waiting, or it is done with a result.
struct ModalAnswer {
  bool done = false;
  int result = 0;
  bool releaseTaken = false;  // the screen took the press's release itself
};
inline constexpr ModalAnswer kModalGoesOn{};
inline constexpr ModalAnswer modalDone(int result) { return ModalAnswer{true, result}; }
// Done after a press whose release the screen took before acting on it (waitForRelease),
// say because it opened another screen: the driver leaves the mouse alone.
inline constexpr ModalAnswer modalDoneReleased(int result) {
  return ModalAnswer{true, result, true};
}

// A screen the driver runs.
class ModalScreen {
 public:
  virtual ~ModalScreen() = default;
  // Called before each look at the input, once what the devices reported has been brought
  // in: the screen shows what changed meanwhile (the lock indicators, the cursor) and may
  // end itself.
  virtual ModalAnswer ready() { return kModalGoesOn; }
  // What the user did.
  virtual ModalAnswer answer(const ModalEvent& event) = 0;
  // Called when nothing was waiting for the screen, just before the driver blocks: the
  // screen may drop what it does not take (say the releases of presses it acted on).
  virtual void idle() {}
};

// How the driver takes mouse presses.
struct ModalRules {
  // Which button is looked at first when both were pressed since the last look.
  bool rightButtonFirst = false;
  // A click is a press and a release. true: the driver waits for the release before it
  // hands the press on, so the screen acts on the whole click. false: the screen gets the
  // press at once, and a press that ends the screen takes its release with it (a press
  // that does not end it, say one that moves a cursor, leaves its release alone).
  bool releaseBeforeAnswer = true;
  // false: the screen answers keys only, and presses stay counted for whoever looks next.
  bool takesPresses = true;
  // false: presses of the right button stay counted, and only the left one is handed on.
  bool takesRightButton = true;
  // true: the screen is handed where a button was let go (kRelease) instead of where it
  // was pressed, and the presses stay counted: a menu that opens under the pointer as the
  // button goes down chooses where it comes up.
  bool takesReleases = false;
  // true: the screen is also handed the pointer's arrival on another cell (kMove), after
  // a button's event of the same turn; the cell the pointer is on when the screen starts
  // counts as seen.
  bool takesMoves = false;
  // The longest the driver blocks before it asks the screen's ready() again, in clock
  // ticks: a screen that tries something again now and then while no key comes.
  // -1 blocks until the devices report something.
  int waitTicks = -1;
};

// Runs the screen until it is done and returns its result. Each turn brings in what the
// devices reported without waiting, asks the screen whether it is ready, then hands it a
// waiting key, else a press (or release) of the left or right button (one per turn, the
// other button's stay counted) and then the pointer's move when the rules take moves,
// else tells the screen it is idle and blocks until the devices report something (or the
// rules' waitTicks pass).
int runModal(Toolbox& tb, ModalScreen& screen, ModalRules rules = {});

// The same for a screen that has nothing to show before each look: its answers alone.
using ModalAnswerer = std::function<ModalAnswer(const ModalEvent&)>;
int runModal(Toolbox& tb, const ModalAnswerer& answer, ModalRules rules = {});

// Blocks until the user presses a key or clicks a button (0 left, 1 right) and returns it:
// the wait of every message that stays until the user does something.
ModalEvent waitModalEvent(Toolbox& tb, ModalRules rules = {});

}  // namespace vlm

#endif  // VLM_FRAME_TOOLBOX_MODAL_DRIVER_H_
