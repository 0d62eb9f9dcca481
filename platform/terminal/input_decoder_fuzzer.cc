// Feeds arbitrary terminal input in arbitrary pieces and checks that every event is a
// well-formed key text, refused character or mouse report, and that nothing stays pending
// once time is up.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/terminal/input_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vlm::platform::InputDecoder d;
  int64_t now = 0;
  size_t pos = 0;
  while (pos < size) {
    // Each piece starts with a control byte: its length and the time before it.
    uint8_t control = data[pos++];
    size_t length = std::min<size_t>(control & 0x0F, size - pos);
    now += (control >> 4) * 40;
    d.expire(now);
    d.feed(std::string_view(reinterpret_cast<const char*>(data + pos), length), now);
    pos += length;
  }
  d.expire(now + 1000);
  if (d.deadline().has_value()) std::abort();
  while (d.hasEvent()) {
    vlm::platform::InputEvent e = d.next();
    if (e.kind == vlm::platform::InputEvent::kKey) {
      bool single = e.key.size() == 1 && e.key[0] != '\0';
      bool extended = e.key.size() == 2 && e.key[0] == '\0' && e.key[1] != '\0';
      if (!single && !extended) std::abort();
    } else if (e.kind == vlm::platform::InputEvent::kRefused) {
      // A refused character is a printable one beyond what code page 437 types; it carries
      // no key and no cell.
      if (e.character < 0xA0 || e.character > 0x10FFFF || !e.key.empty()) std::abort();
    } else if (e.row < 1 || e.column < 1 || e.buttons < 0 || e.buttons > 7) {
      std::abort();
    }
  }
  return 0;
}
