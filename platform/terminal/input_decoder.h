// Turns the bytes a terminal sends into key texts and mouse events.
//
// The decoder is pure: bytes go in with feed(), time goes in as milliseconds. A lone ESC
// (or a sequence cut short) stays pending until more bytes arrive or expire() is called
// at or after deadline(); only then is it taken for what it is so far (ESC alone is the
// ESC key, ESC O alone is ALT-O). Bytes that arrive before the deadline continue the
// sequence, so ESC followed quickly by a letter is that ALT-letter.
//
// The caller should read everything the terminal has sent before calling expire(), so
// that a sequence split across two reads is not mistaken for separate keys.
#ifndef VLM_PLATFORM_TERMINAL_INPUT_DECODER_H_
#define VLM_PLATFORM_TERMINAL_INPUT_DECODER_H_

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace vlm::platform {

struct InputEvent {
  // kRefused: a character was typed (or pasted) that code page 437 has no form for, or
  // one that would read as a control key; it makes no key.
  enum Kind { kKey, kMouse, kRefused };
  Kind kind = kKey;
  std::string key;         // kKey: the key text (one character, or "\0" + scan code)
  char32_t character = 0;  // kRefused: the character as Unicode
  // kMouse: the cell under the pointer (1-based, as the terminal reports it) and the
  // buttons held after the event: bit 0 left, bit 1 right, bit 2 middle.
  int row = 0;
  int column = 0;
  int buttons = 0;
  bool operator==(const InputEvent&) const = default;
};

// The pixel the mouse driver reports for a cell: x = (column - 1) * 8 in 0..639,
// y = (row - 1) * 8 in 0..199.
int mousePixelX(int column);
int mousePixelY(int row);

class InputDecoder {
 public:
  // How long an ESC waits for the rest of a sequence.
  static constexpr int64_t kEscapeTimeoutMs = 250;

  void feed(std::string_view bytes, int64_t nowMs);
  // Resolves a pending sequence whose time is up.
  void expire(int64_t nowMs);
  // When expire() should be called next; empty when nothing is pending.
  std::optional<int64_t> deadline() const;

  bool hasEvent() const { return !events_.empty(); }
  InputEvent next();
  // All events decoded so far, and forgets them.
  std::deque<InputEvent> takeAll();

 private:
  // Outcome of looking at the start of the pending bytes.
  enum class Step { kConsumed, kIncomplete };
  void decode(bool final);
  Step decodeOne(bool final);
  Step decodeEscape(bool final);
  Step decodeUtf8(bool final);
  // Decodes a CSI or SS3 sequence starting at pending_[start] (start points at the ESC).
  // On success sets used to its length; key receives the key text ("" when the sequence
  // is known but yields no key, e.g. a wheel event).
  enum class Seq { kDone, kIncomplete, kInvalid };
  Seq parseSequence(size_t start, size_t& used, std::string& key, bool& isMouse);
  Seq parseCsi(size_t start, size_t& used, std::string& key, bool& isMouse);
  Seq parseSs3(size_t start, size_t& used, std::string& key);
  void mouseReport(int code, int column, int row, bool release);
  void pushKey(std::string key);
  void pushRefused(char32_t character);

  std::string pending_;
  int64_t pendingSince_ = 0;
  int buttons_ = 0;
  bool skipping_ = false;
  // A character key of the sequence parseCsi() just read that makes no key text.
  char32_t refusedInSequence_ = 0;
  std::deque<InputEvent> events_;
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_TERMINAL_INPUT_DECODER_H_
