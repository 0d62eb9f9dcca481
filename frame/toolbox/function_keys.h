// The programmable function keys: the sets of texts the screens give F1..F10, and a guard
// that programs a set for as long as a screen runs and puts back the keys as they were when
// the screen ends, however it ends.
#ifndef VLM_FRAME_TOOLBOX_FUNCTION_KEYS_H_
#define VLM_FRAME_TOOLBOX_FUNCTION_KEYS_H_

#include "platform/keyboard.h"

namespace vlm {

// What F1..F9 deliver on the main screen and the screens that share its keys: the single
// characters 169..177. F10 delivers ESC.
enum ProgrammedKey : int {
  kMainF1 = 169,
  kMainF2 = 170,
  kMainF3 = 171,
  kMainF4 = 172,
  kMainF5 = 173,
  kMainF6 = 174,
  kMainF7 = 175,
  kMainF8 = 176,
  kMainF9 = 177,
};

// The number n of the key Fn that delivered a main-screen character (kMainF1..kMainF9); 0
// for any other character.
constexpr int mainKeyNumber(int code) {
  return code >= kMainF1 && code <= kMainF9 ? code - kMainF1 + 1 : 0;
}

// What F1 delivers on the sort menu and the screens of a sort; F2..F9 deliver the characters
// after it (172..179).
inline constexpr int kSortF1 = 171;

// What F2, F3 and F5 deliver on the catalog format set-up screen.
enum FormatSetupKey : int {
  kSetupF2 = 172,
  kSetupF3 = 173,
  kSetupF5 = 175,
};

// What F1 delivers while the problem report waits.
inline constexpr int kReportF1 = 171;

// F1..F9 deliver the characters first..first + 8, F10 ESC.
platform::FunctionKeyTable characterKeys(int first);
// The main screen's keys: F1..F9 deliver kMainF1..kMainF9, F10 ESC.
inline platform::FunctionKeyTable mainScreenKeys() { return characterKeys(kMainF1); }
// The sort menu's keys: F1..F9 deliver kSortF1..kSortF1 + 8, F10 ESC.
inline platform::FunctionKeyTable sortMenuKeys() { return characterKeys(kSortF1); }
// The format set-up's keys: F2, F3 and F5 deliver kSetupF2, kSetupF3 and kSetupF5, F10 ESC;
// the others their own extended key texts.
platform::FunctionKeyTable formatSetupKeys();
// The problem report's keys: F1 delivers kReportF1; the others stay as the screen the report
// interrupted programmed them (`before`).
platform::FunctionKeyTable problemReportKeys(const platform::FunctionKeyTable& before);
// No key programmed: every function key delivers its own extended key text.
inline platform::FunctionKeyTable ownFunctionKeys() { return platform::FunctionKeyTable{}; }

// Programs a set of keys for its lifetime; the keys programmed before come back when it
// goes out of scope.
class ProgrammedKeys {
 public:
  ProgrammedKeys(platform::KeyboardBuffer& keyboard, const platform::FunctionKeyTable& keys)
      : keyboard_(keyboard), before_(keyboard.programming()) {
    keyboard_.program(keys);
  }
  ~ProgrammedKeys() { keyboard_.program(before_); }
  ProgrammedKeys(const ProgrammedKeys&) = delete;
  ProgrammedKeys& operator=(const ProgrammedKeys&) = delete;

  // The keys as they were before.
  const platform::FunctionKeyTable& before() const { return before_; }

 private:
  platform::KeyboardBuffer& keyboard_;
  platform::FunctionKeyTable before_;
};

}  // namespace vlm

#endif  // VLM_FRAME_TOOLBOX_FUNCTION_KEYS_H_
