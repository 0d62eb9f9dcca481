#include "platform/keyboard.h"

#include "platform/keys.h"

namespace vlm::platform {

void KeyboardBuffer::push(const std::string& keyText) {
  int scan = key::scanOf(keyText);
  if (scan >= key::kF1 && scan <= key::kF10) {
    const std::string& programmed = table_[static_cast<size_t>(scan - key::kF1)];
    if (!programmed.empty()) {
      // A programmed key delivers its text one character at a time, as typed.
      for (char c : programmed) keys_.push_back(std::string(1, c));
      return;
    }
  }
  keys_.push_back(keyText);
}

void KeyboardBuffer::pushRaw(const std::string& keyText) { keys_.push_back(keyText); }

std::string KeyboardBuffer::pop() {
  if (keys_.empty()) return {};
  std::string k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

}  // namespace vlm::platform
