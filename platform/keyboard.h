// The keyboard buffer: key texts waiting to be read, the programmable function keys and
// the shift-flag byte. Backends push what the user typed; screens read it.
#ifndef VLM_PLATFORM_KEYBOARD_H_
#define VLM_PLATFORM_KEYBOARD_H_

#include <array>
#include <cstdint>
#include <deque>
#include <string>

namespace vlm::platform {

// What F1..F10 deliver. An empty text means the key's own extended key text.
using FunctionKeyTable = std::array<std::string, 10>;

// Bits of the shift-flag byte.
enum ShiftFlag : uint8_t {
  kRightShift = 0x01,
  kLeftShift = 0x02,
  kCtrlDown = 0x04,
  kAltDown = 0x08,
  kScrollLock = 0x10,
  kNumLock = 0x20,
  kCapsLock = 0x40,
  kInsertOn = 0x80,
};

class KeyboardBuffer {
 public:
  // Queues a key as the keyboard produced it; F1..F10 are replaced by their programmed texts.
  void push(const std::string& keyText);
  // Queues a text exactly as given (no function-key mapping).
  void pushRaw(const std::string& keyText);

  bool empty() const { return keys_.empty(); }
  const std::string& front() const { return keys_.front(); }
  std::string pop();
  void clear() { keys_.clear(); }

  void program(const FunctionKeyTable& table) { table_ = table; }
  void resetProgramming() { table_ = FunctionKeyTable{}; }
  const FunctionKeyTable& programming() const { return table_; }

  uint8_t shiftFlags = 0;

 private:
  std::deque<std::string> keys_;
  FunctionKeyTable table_{};
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_KEYBOARD_H_
