#include "platform/terminal/input_decoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace vlm::platform {

namespace {

// Longest parameter part of a control sequence we accept; longer ones are garbage.
constexpr size_t kMaxSequence = 40;

constexpr char kEsc = 0x1b;

// Modifier bits as terminals encode them (parameter value - 1).
constexpr int kModShift = 1;
constexpr int kModAlt = 2;
constexpr int kModCtrl = 4;
constexpr int kModMeta = 8;

// Shift has no column here because withModifiers() leaves a cursor key as it is when only Shift is
// held.
struct CursorKeyCodes {
  int plain, ctrl, alt;
};
// Enhanced-keyboard scan codes of the cursor block with Ctrl and Alt held.
constexpr std::array<CursorKeyCodes, 10> kCursorKeys = {{
    {key::kHome, key::kCtrlHome, 151},
    {key::kUp, 141, 152},
    {key::kPgUp, key::kCtrlPgUp, 153},
    {key::kLeft, key::kCtrlLeft, 155},
    {key::kRight, key::kCtrlRight, 157},
    {key::kEnd, key::kCtrlEnd, 159},
    {key::kDown, 145, 160},
    {key::kPgDn, key::kCtrlPgDn, 161},
    {key::kIns, 146, 162},
    {key::kDel, 147, 163},
}};

// The scan code of a key with the given modifier bits.
int withModifiers(int scan, int mods) {
  // Only one modifier can win, in the order Alt, Ctrl, Shift, so Ctrl-Shift-Left comes out as
  // Ctrl-Left. Meta counts as Alt.
  bool shift = mods & kModShift;
  bool alt = mods & (kModAlt | kModMeta);
  bool ctrl = mods & kModCtrl;
  if (scan >= key::kF1 && scan <= key::kF10) {
    // The offset carries over to each block, which relies on the ten codes of a block being
    // consecutive: Shift-F10 is kShiftF1 + 9.
    int i = scan - key::kF1;
    if (alt) return key::kAltF1 + i;
    if (ctrl) return key::kCtrlF1 + i;
    if (shift) return key::kShiftF1 + i;
    return scan;
  }
  if (scan == key::kF11 || scan == key::kF12) {
    int i = scan - key::kF11;
    if (alt) return 139 + i;
    if (ctrl) return 137 + i;
    if (shift) return 135 + i;
    return scan;
  }
  for (const CursorKeyCodes& k : kCursorKeys) {
    if (k.plain != scan) continue;
    if (alt) return k.alt;
    if (ctrl) return k.ctrl;
    return scan;
  }
  // A key without modified forms in the table, such as one already turned into another code,
  // passes through unchanged.
  return scan;
}

// Parameter value - 1, as modifier bits; 0 for a missing or absurd parameter.
int modifierBits(const std::vector<int>& nums, size_t index) {
  // The test for less than 1 catches both an explicit 0 and the -1 that splitNumbers() stores for
  // an empty field. A 6 gives 5, which is Ctrl and Shift; bits above Meta are masked off.
  if (index >= nums.size() || nums[index] < 1) return 0;
  return (nums[index] - 1) & 0xF;
}

// Keeping the low five bits makes the case irrelevant: 'a' (0x61) and 'A' (0x41) both give 1.
std::string ctrlChar(char c) { return std::string(1, static_cast<char>(c & 0x1F)); }

// Whether a character without a key text is worth a word to the user: a printable one, not
// a C1 control and not one of the private-use codes the kitty protocol gives keys such as
// Caps Lock or the keypad's.
bool refusable(char32_t c) {
  return c >= 0xA0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF) &&
         !(c >= 0xE000 && c <= 0xF8FF);
}

// A character key reported with its code and modifiers (xterm modifyOtherKeys, CSI u).
// A character that makes no key text is put in refused when the user should hear of it.
std::string characterKey(int code, int mods, char32_t* refused) {
  bool alt = mods & (kModAlt | kModMeta);
  bool ctrl = mods & kModCtrl;
  bool shift = mods & kModShift;
  if (code == 13) return ctrl ? std::string(1, key::kCtrlEnter) : std::string(1, key::kEnter);
  if (code == 9) return shift ? key::extended(key::kShiftTab) : std::string(1, key::kTab);
  if (code == 27) return std::string(1, key::kEsc);
  if (code == 8 || code == 127) return std::string(1, key::kBackspace);
  if (code > 0 && code < 128) {
    char c = static_cast<char>(code);
    if (alt && key::altScan(c) != 0) return key::alt(c);
    if (ctrl && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= '_'))) return ctrlChar(c);
    if (code >= 32 && code < 127) return std::string(1, c);
    return {};
  }
  int cp = unicodeToCp437(static_cast<char32_t>(code));
  if (cp >= 32) return std::string(1, static_cast<char>(cp));
  if (code > 0 && refusable(static_cast<char32_t>(code))) *refused = static_cast<char32_t>(code);
  return {};
}

// The ALT form of a key sent with an ESC in front (terminals whose ALT sends ESC).
std::string altForm(const std::string& k) {
  // One-character keys, such as a keypad digit, have no scan code to convert and stay as they are.
  if (!key::isExtended(k)) return k;
  return key::extended(withModifiers(key::scanOf(k), kModAlt));
}

// Splits at ';' and gives -1 for an empty field, so "" gives one -1 and "5;;7" gives 5, -1, 7.
// Digits after a ':' are ignored up to the next ';', so "1;5:3" gives 1, 5.
std::vector<int> splitNumbers(std::string_view params) {
  std::vector<int> nums;
  int value = -1;
  bool subParam = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      if (subParam) continue;
      if (value < 0) value = 0;
      // Digits stop counting once the value has reached 100000, so it stays at or below 999999 and
      // cannot overflow an int.
      if (value < 100000) value = value * 10 + (c - '0');
    } else if (c == ';') {
      nums.push_back(value);
      value = -1;
      subParam = false;
    } else if (c == ':') {
      subParam = true;
    }
  }
  // The last field has no ';' after it, so it is stored here; the result therefore has at least
  // one entry.
  nums.push_back(value);
  return nums;
}

// A field that is absent and one that is empty (-1) both give the fallback.
int numberAt(const std::vector<int>& nums, size_t index, int fallback) {
  return index < nums.size() && nums[index] >= 0 ? nums[index] : fallback;
}

// Keys of the VT220 "CSI n ~" form.
int tildeKey(int n) {
  // The numbers skip 16 and 22, hence the separate groups: 15 is kF1 + 4 and 21 is kF6 + 4, which
  // is F10. The result 0 means no key, and callers test for it.
  switch (n) {
    case 1:
    case 7:
      return key::kHome;
    case 2:
      return key::kIns;
    case 3:
      return key::kDel;
    case 4:
    case 8:
      return key::kEnd;
    case 5:
      return key::kPgUp;
    case 6:
      return key::kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return key::kF1 + (n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return key::kF6 + (n - 17);
    case 23:
      return key::kF11;
    case 24:
      return key::kF12;
    default:
      return 0;
  }
}

// Keys whose final byte names them (CSI 1;m X and SS3 X).
int letterKey(char c) {
  // parseCsi() and parseSs3() share this table, so a letter added here takes effect in both forms.
  switch (c) {
    case 'A':
      return key::kUp;
    case 'B':
      return key::kDown;
    case 'C':
      return key::kRight;
    case 'D':
      return key::kLeft;
    case 'H':
      return key::kHome;
    case 'F':
      return key::kEnd;
    case 'P':
      return key::kF1;
    case 'Q':
      return key::kF2;
    case 'R':
      return key::kF3;
    case 'S':
      return key::kF4;
    default:
      return 0;
  }
}

}  // namespace

// The clamp also catches cells off the screen: column 81 would be 640 and gives 639, column 0
// would be -8 and gives 0.
int mousePixelX(int column) { return std::clamp((column - 1) * 8, 0, 639); }
int mousePixelY(int row) { return std::clamp((row - 1) * 8, 0, 199); }

// Bytes that merely continue a pending sequence do not restart its clock. The start time moves
// only if decoding used up at least the bytes held before. With ESC pending and "[Ab" plus ESC
// arriving, four of five bytes are used, one was old, so the last ESC counts from now.
void InputDecoder::feed(std::string_view bytes, int64_t nowMs) {
  if (bytes.empty()) return;
  if (pending_.empty()) pendingSince_ = nowMs;
  size_t before = pending_.size();
  pending_.append(bytes);
  size_t total = pending_.size();
  decode(false);
  // Whatever is left over began in this feed when the earlier part was used up.
  if (!pending_.empty() && total - pending_.size() >= before) pendingSince_ = nowMs;
}

// With the final flag decodeOne() does not answer kIncomplete, so pending_ is empty afterwards and
// deadline() has nothing to report.
void InputDecoder::expire(int64_t nowMs) {
  if (pending_.empty() || nowMs < pendingSince_ + kEscapeTimeoutMs) return;
  decode(true);
}

std::optional<int64_t> InputDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pendingSince_ + kEscapeTimeoutMs;
}

InputEvent InputDecoder::next() {
  // An empty queue gives a default event, a key with empty text, so callers ask hasEvent() first.
  if (events_.empty()) return {};
  InputEvent e = std::move(events_.front());
  events_.pop_front();
  return e;
}

std::deque<InputEvent> InputDecoder::takeAll() {
  std::deque<InputEvent> out;
  out.swap(events_);
  return out;
}

void InputDecoder::pushKey(std::string k) {
  // Known sequences without a key leave their text empty; dropping it here lets the callers pass
  // on whatever they got.
  if (k.empty()) return;
  InputEvent e;
  e.kind = InputEvent::kKey;
  e.key = std::move(k);
  events_.push_back(std::move(e));
}

void InputDecoder::pushRefused(char32_t character) {
  InputEvent e;
  e.kind = InputEvent::kRefused;
  e.character = character;
  events_.push_back(std::move(e));
}

void InputDecoder::decode(bool final) {
  // The loop ends because each kConsumed step has erased at least one byte.
  while (!pending_.empty()) {
    if (decodeOne(final) == Step::kIncomplete) return;
  }
}

InputDecoder::Step InputDecoder::decodeOne(bool final) {
  unsigned char c = static_cast<unsigned char>(pending_[0]);
  // The state outlives a feed, since the tail of an overlong sequence may come in later pieces.
  // This must come before the normal decoding, or the leftover digits would be typed as text.
  if (skipping_) {
    // The rest of an overlong control sequence, up to and with its final byte.
    if (c >= 0x20 && c <= 0x7E) {
      pending_.erase(0, 1);
      if (c >= 0x40) skipping_ = false;
      return Step::kConsumed;
    }
    // A byte that cannot belong to the sequence ends the skipping and is decoded normally below.
    skipping_ = false;
  }
  if (c == kEsc) return decodeEscape(final);
  if (c >= 0x80) return decodeUtf8(final);
  pending_.erase(0, 1);
  if (c == 0x7f) {
    pushKey(std::string(1, key::kBackspace));
  } else if (c == 0) {
    // Ctrl-Space; there is no key text for it.
  } else {
    // Control bytes pass unchanged, so 0x0D is Enter and 0x01 is Ctrl-A.
    pushKey(std::string(1, static_cast<char>(c)));
  }
  return Step::kConsumed;
}

InputDecoder::Step InputDecoder::decodeUtf8(bool final) {
  unsigned char lead = static_cast<unsigned char>(pending_[0]);
  size_t len = 0;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    cp = lead & 0x07;
  } else {
    pending_.erase(0, 1);  // not a lead byte
    return Step::kConsumed;
  }
  for (size_t i = 1; i < len; ++i) {
    if (i >= pending_.size()) {
      if (!final) return Step::kIncomplete;
      pending_.erase(0, i);  // cut short: drop what came
      return Step::kConsumed;
    }
    unsigned char b = static_cast<unsigned char>(pending_[i]);
    if ((b & 0xC0) != 0x80) {
      pending_.erase(0, i);  // broken: drop up to the byte that does not belong
      return Step::kConsumed;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pending_.erase(0, len);
  bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF)) return Step::kConsumed;
  int code = unicodeToCp437(cp);
  // Characters that would read as control keys are not typed that way.
  if (code >= 32) {
    pushKey(std::string(1, static_cast<char>(code)));
  } else if (refusable(cp)) {
    pushRefused(cp);
  }
  return Step::kConsumed;
}

InputDecoder::Step InputDecoder::decodeEscape(bool final) {
  if (pending_.size() == 1) {
    if (!final) return Step::kIncomplete;
    pending_.erase(0, 1);
    pushKey(std::string(1, key::kEsc));
    return Step::kConsumed;
  }
  char c1 = pending_[1];
  if (c1 == '[' || c1 == 'O') {
    size_t used = 0;
    std::string k;
    bool isMouse = false;
    Seq s = parseSequence(0, used, k, isMouse);
    if (s == Seq::kIncomplete) {
      if (!final) return Step::kIncomplete;
      if (pending_.size() == 2) {
        // ESC O alone is ALT-O; ESC [ alone is ESC and then "[".
        if (c1 == 'O') {
          pending_.erase(0, 2);
          pushKey(key::alt('O'));
        } else {
          pending_.erase(0, 1);
          pushKey(std::string(1, key::kEsc));
        }
      } else {
        pending_.clear();  // a sequence cut short means nothing
      }
      return Step::kConsumed;
    }
    if (s == Seq::kInvalid) {
      if (c1 == 'O') {
        pending_.erase(0, 2);
        pushKey(key::alt('O'));
      } else {
        pending_.erase(0, std::max<size_t>(used, 2));
      }
      return Step::kConsumed;
    }
    pending_.erase(0, used);
    pushKey(std::move(k));
    if (refusedInSequence_ != 0) pushRefused(refusedInSequence_);
    return Step::kConsumed;
  }
  if (c1 == kEsc) {
    // ESC ESC [ ... : a key sent with ALT by a terminal that prefixes ESC.
    if (pending_.size() == 2) {
      if (!final) return Step::kIncomplete;
    } else if (pending_[2] == '[' || pending_[2] == 'O') {
      size_t used = 0;
      std::string k;
      bool isMouse = false;
      Seq s = parseSequence(1, used, k, isMouse);
      if (s == Seq::kIncomplete && !final) return Step::kIncomplete;
      if (s == Seq::kDone) {
        pending_.erase(0, 1 + used);
        pushKey(isMouse ? std::move(k) : altForm(k));
        return Step::kConsumed;
      }
    }
    pending_.erase(0, 1);
    pushKey(std::string(1, key::kEsc));
    return Step::kConsumed;
  }
  int scan = key::altScan(c1);
  if (scan != 0) {
    pending_.erase(0, 2);
    pushKey(key::extended(scan));
    return Step::kConsumed;
  }
  // ESC and then something that makes no ALT key: both count on their own.
  pending_.erase(0, 1);
  pushKey(std::string(1, key::kEsc));
  return Step::kConsumed;
}

InputDecoder::Seq InputDecoder::parseSequence(size_t start, size_t& used, std::string& k,
                                              bool& isMouse) {
  refusedInSequence_ = 0;
  if (pending_[start + 1] == 'O') return parseSs3(start, used, k);
  return parseCsi(start, used, k, isMouse);
}

InputDecoder::Seq InputDecoder::parseCsi(size_t start, size_t& used, std::string& k,
                                         bool& isMouse) {
  size_t i = start + 2;
  size_t size = pending_.size();
  if (i >= size) return Seq::kIncomplete;
  // X10 mouse report: CSI M and three bytes of button, column and row (each + 32).
  if (pending_[i] == 'M') {
    if (size < i + 4) return Seq::kIncomplete;
    int b = static_cast<unsigned char>(pending_[i + 1]) - 32;
    int col = static_cast<unsigned char>(pending_[i + 2]) - 32;
    int row = static_cast<unsigned char>(pending_[i + 3]) - 32;
    used = i + 4 - start;
    isMouse = true;
    mouseReport(b, col, row, false);
    return Seq::kDone;
  }
  // Linux console F1-F5: CSI [ A .. CSI [ E.
  if (pending_[i] == '[') {
    if (size < i + 2) return Seq::kIncomplete;
    char f = pending_[i + 1];
    used = i + 2 - start;
    if (f >= 'A' && f <= 'E') k = key::extended(key::kF1 + (f - 'A'));
    return Seq::kDone;
  }
  size_t paramStart = i;
  while (i < size && pending_[i] >= 0x30 && pending_[i] <= 0x3F) ++i;
  size_t paramEnd = i;
  while (i < size && pending_[i] >= 0x20 && pending_[i] <= 0x2F) ++i;
  if (i - start > kMaxSequence) {
    used = i - start;
    skipping_ = true;
    return Seq::kInvalid;
  }
  if (i >= size) return Seq::kIncomplete;
  unsigned char fin = static_cast<unsigned char>(pending_[i]);
  if (fin < 0x40 || fin > 0x7E) {
    used = i - start;
    return Seq::kInvalid;
  }
  used = i + 1 - start;
  std::string_view params(pending_.data() + paramStart, paramEnd - paramStart);
  char prefix = 0;
  if (!params.empty() &&
      (params[0] == '<' || params[0] == '?' || params[0] == '>' || params[0] == '=')) {
    prefix = params[0];
    params.remove_prefix(1);
  }
  bool hasIntermediate = paramEnd != i;
  std::vector<int> nums = splitNumbers(params);
  char f = static_cast<char>(fin);

  if (prefix == '<' && (f == 'M' || f == 'm')) {
    if (nums.size() >= 3 && nums[0] >= 0 && nums[1] >= 0 && nums[2] >= 0) {
      isMouse = true;
      mouseReport(nums[0], nums[1], nums[2], f == 'm');
    }
    return Seq::kDone;
  }
  if (prefix != 0 || hasIntermediate) return Seq::kDone;  // a report we did not ask for

  if (int scan = letterKey(f); scan != 0) {
    k = key::extended(withModifiers(scan, modifierBits(nums, 1)));
  } else if (f == 'Z') {
    k = key::extended(key::kShiftTab);
  } else if (f == '~' || f == '^' || f == '$' || f == '@') {
    int n = numberAt(nums, 0, 0);
    int mods = modifierBits(nums, 1);
    if (f == '^') mods |= kModCtrl;   // rxvt: Ctrl
    if (f == '$') mods |= kModShift;  // rxvt: Shift
    if (f == '@') mods |= kModCtrl | kModShift;
    if (n == 27 && f == '~' && nums.size() >= 3) {
      k = characterKey(numberAt(nums, 2, 0), mods, &refusedInSequence_);
    } else if (int scan2 = tildeKey(n); scan2 != 0) {
      k = key::extended(withModifiers(scan2, mods));
    }
  } else if (f == 'u') {
    k = characterKey(numberAt(nums, 0, 0), modifierBits(nums, 1), &refusedInSequence_);
  }
  return Seq::kDone;
}

InputDecoder::Seq InputDecoder::parseSs3(size_t start, size_t& used, std::string& k) {
  size_t i = start + 2;
  size_t size = pending_.size();
  int mod = 0;
  // At most four digits are read, which bounds mod at 9999. ESC O 2 R gives mod 2, modifier bits
  // 1, and so Shift-F3.
  while (i < size && pending_[i] >= '0' && pending_[i] <= '9' && i - start < 6) {
    mod = mod * 10 + (pending_[i] - '0');
    ++i;
  }
  if (i >= size) return Seq::kIncomplete;
  char f = pending_[i];
  used = i + 1 - start;
  int mods = mod > 0 ? (mod - 1) & 0xF : 0;
  if (int scan = letterKey(f); scan != 0) {
    k = key::extended(withModifiers(scan, mods));
    return Seq::kDone;
  }
  switch (f) {
    // rxvt Ctrl + arrows.
    case 'a':
      k = key::extended(withModifiers(key::kUp, kModCtrl));
      return Seq::kDone;
    case 'b':
      k = key::extended(withModifiers(key::kDown, kModCtrl));
      return Seq::kDone;
    case 'c':
      k = key::extended(key::kCtrlRight);
      return Seq::kDone;
    case 'd':
      k = key::extended(key::kCtrlLeft);
      return Seq::kDone;
    // Keypad in application mode.
    case 'M':
      k = std::string(1, key::kEnter);
      return Seq::kDone;
    case 'X':
      k = std::string(1, '=');
      return Seq::kDone;
    default:
      break;
  }
  if (f >= 'j' && f <= 'y') {
    static constexpr std::string_view kKeypad = "*+,-./0123456789";
    // The 16 letters from 'j' to 'y' match the 16 characters one to one: 'w' is 13 after 'j' and
    // gives "7".
    k = std::string(1, kKeypad[static_cast<size_t>(f - 'j')]);
    return Seq::kDone;
  }
  // decodeEscape() answers this by reading ESC O as ALT-O.
  return Seq::kInvalid;
}

void InputDecoder::mouseReport(int code, int column, int row, bool release) {
  // Wheel and extra buttons return before buttons_ changes, so they neither queue an event nor
  // disturb the held buttons.
  if (code & 64) return;   // wheel
  if (code & 128) return;  // extra buttons
  // The low two bits name the button; the modifier and motion bits above them are ignored, so 20
  // is the left button and 35 is motion with none.
  int button = code & 3;
  static constexpr std::array<int, 3> kBit = {1, 4, 2};  // left, middle, right
  if (button == 3) {
    buttons_ = 0;  // X10 release, or motion with nothing held
  } else if (release) {
    // Only the named button is cleared, so with left and right held (3) a left release leaves 2.
    buttons_ &= ~kBit[static_cast<size_t>(button)];
  } else {
    buttons_ |= kBit[static_cast<size_t>(button)];
  }
  InputEvent e;
  e.kind = InputEvent::kMouse;
  // Only the lower bound is enforced; cells beyond the screen keep their numbers until
  // mousePixelX() and mousePixelY() clamp them.
  e.row = std::max(row, 1);
  e.column = std::max(column, 1);
  e.buttons = buttons_;
  events_.push_back(e);
}

}  // namespace vlm::platform
