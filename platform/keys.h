// Key texts. An ordinary key is one character; an extended key (function, cursor and ALT
// keys) is two characters: character 0 and the key's scan code.
#ifndef VLM_PLATFORM_KEYS_H_
#define VLM_PLATFORM_KEYS_H_

#include <string>
#include <string_view>

namespace vlm::key {

// Scan codes of the extended keys.
enum Scan : int {
  kShiftTab = 15,
  kF1 = 59,
  kF2 = 60,
  kF3 = 61,
  kF4 = 62,
  kF5 = 63,
  kF6 = 64,
  kF7 = 65,
  kF8 = 66,
  kF9 = 67,
  kF10 = 68,
  kHome = 71,
  kUp = 72,
  kPgUp = 73,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kPgDn = 81,
  kIns = 82,
  kDel = 83,
  kShiftF1 = 84,  // .. kShiftF1 + 9
  kCtrlF1 = 94,   // .. kCtrlF1 + 9
  kAltF1 = 104,   // .. kAltF1 + 9
  kAltF3 = 106,
  kCtrlPrtSc = 114,
  kCtrlLeft = 115,
  kCtrlRight = 116,
  kCtrlEnd = 117,
  kCtrlPgDn = 118,
  kCtrlHome = 119,
  kAlt1 = 120,  // .. kAlt0 = 129
  kAlt0 = 129,
  kCtrlPgUp = 132,
  kF11 = 133,
  kF12 = 134,
};

// Control characters.
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kCtrlEnter = 10;
inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;

inline std::string extended(int scan) {
  return std::string{'\0', static_cast<char>(static_cast<unsigned char>(scan))};
}
inline bool isExtended(std::string_view k) { return k.size() == 2 && k[0] == '\0'; }
inline int scanOf(std::string_view k) {
  return isExtended(k) ? static_cast<unsigned char>(k[1]) : 0;
}

// The keyboard rows by scan code: a letter's scan code is its position here plus 15.
inline constexpr std::string_view kScanLetters = "QWERTYUIOP    ASDFGHJKL     ZXCVBNM";
inline constexpr std::string_view kScanDigits = "1234567890";

// Scan code of ALT + a letter or digit (either case), 0 for anything else.
constexpr int altScan(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (c >= '0' && c <= '9') return static_cast<int>(kScanDigits.find(c)) + kAlt1;
  if (c >= 'A' && c <= 'Z') return static_cast<int>(kScanLetters.find(c)) + 16;
  return 0;
}
// The upper-case letter or digit of an ALT scan code, 0 when it is none.
constexpr char altChar(int scan) {
  if (scan >= kAlt1 && scan <= kAlt0) return kScanDigits[static_cast<size_t>(scan - kAlt1)];
  int pos = scan - 16;
  if (pos >= 0 && pos < static_cast<int>(kScanLetters.size()) &&
      kScanLetters[static_cast<size_t>(pos)] != ' ') {
    return kScanLetters[static_cast<size_t>(pos)];
  }
  return 0;
}
inline std::string alt(char c) { return extended(altScan(c)); }
inline std::string ctrl(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return std::string(1, static_cast<char>(c - 64));
}

}  // namespace vlm::key

#endif  // VLM_PLATFORM_KEYS_H_
