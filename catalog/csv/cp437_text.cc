/*
 * Converts UTF-8 in one pass: runs of printable ASCII are copied whole, and any other byte starts
 * a sequence that is decoded, checked and looked up in the platform table. Every turn of the loop
 * moves forward by at least one byte, so it ends on any input.
 */
#include "catalog/csv/cp437_text.h"

#include <cstdint>

#include "platform/cp437.h"

namespace vlm::csv {

Cp437Conversion appendCp437Text(std::string& out, std::string_view utf8, char stand) {
  Cp437Conversion r;
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    uint8_t b = s[i];
    if (b >= 32 && b < 127) {
      size_t j = i + 1;
      while (j < n && s[j] >= 32 && s[j] < 127) ++j;
      out.append(utf8.data() + i, j - i);
      r.characters += j - i;
      i = j;
      continue;
    }
    // One UTF-8 sequence.
    char32_t cp = 0;
    size_t len = 0;
    if (b < 0x80) {
      cp = b;
      len = 1;
    } else if (b >= 0xC2 && b < 0xE0) {
      cp = b & 0x1F;
      len = 2;
    } else if (b >= 0xE0 && b < 0xF0) {
      cp = b & 0x0F;
      len = 3;
    } else if (b >= 0xF0 && b < 0xF5) {
      cp = b & 0x07;
      len = 4;
    }
    // A sequence cut off by the end of the text fails here, before its missing bytes are read.
    bool valid = len > 0 && i + len <= n;
    for (size_t k = 1; valid && k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) valid = false;
      // For C3 A9 the lead byte gives 3, and (3 << 6) | 0x29 makes 0xE9.
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are no UTF-8.
    if (valid && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                  (cp >= 0xD800 && cp < 0xE000))) {
      valid = false;
    }
    ++r.characters;
    if (!valid) {
      r.badUtf8 = true;
      out.push_back(stand);
      // Only the first byte is passed over, so the next one is judged afresh as a possible start.
      ++i;
      continue;
    }
    int code = platform::unicodeToCp437(cp);
    if (code < 0) {
      if (r.lacking == 0) r.firstLacking.assign(utf8.data() + i, len);
      ++r.lacking;
      out.push_back(stand);
    } else {
      out.push_back(static_cast<char>(code));
    }
    i += len;
  }
  return r;
}

}  // namespace vlm::csv
