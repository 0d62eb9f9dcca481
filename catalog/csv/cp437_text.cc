#include "catalog/csv/cp437_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/cp437.h"

namespace vlm::csv {

namespace {

// The UTF-8 bytes of every code, at most 3 each.
struct Utf8Forms {
  std::array<std::array<char, 3>, 256> bytes{};
  std::array<uint8_t, 256> size{};
  Utf8Forms() {
    for (int c = 0; c < 256; ++c) {
      std::string s = platform::cp437ToUtf8(static_cast<uint8_t>(c));
      size[static_cast<size_t>(c)] = static_cast<uint8_t>(s.size());
      for (size_t i = 0; i < s.size(); ++i) bytes[static_cast<size_t>(c)][i] = s[i];
    }
  }
};

const Utf8Forms& utf8Forms() {
  static const Utf8Forms forms;
  return forms;
}

// The code of every Unicode character below the highest one code page 437 holds; -1 when
// it has none. A space is 32, not the blank that code 0 shows as.
struct Cp437Codes {
  std::vector<int16_t> code;
  Cp437Codes() {
    char32_t top = 0;
    for (int c = 1; c < 256; ++c)
      top = std::max(top, platform::cp437ToUnicode(static_cast<uint8_t>(c)));
    code.assign(static_cast<size_t>(top) + 1, -1);
    for (int c = 1; c < 256; ++c) {
      auto& slot = code[platform::cp437ToUnicode(static_cast<uint8_t>(c))];
      if (slot < 0) slot = static_cast<int16_t>(c);
    }
  }
};

const Cp437Codes& cp437Codes() {
  static const Cp437Codes codes;
  return codes;
}

}  // namespace

void appendUtf8Text(std::string& out, std::string_view cp437) {
  const Utf8Forms& f = utf8Forms();
  size_t i = 0;
  while (i < cp437.size()) {
    // Printable ASCII goes as it is.
    size_t j = i;
    while (j < cp437.size()) {
      auto b = static_cast<uint8_t>(cp437[j]);
      if (b < 32 || b > 126) break;
      ++j;
    }
    out.append(cp437.data() + i, j - i);
    if (j == cp437.size()) break;
    auto b = static_cast<uint8_t>(cp437[j]);
    out.append(f.bytes[b].data(), f.size[b]);
    i = j + 1;
  }
}

Cp437Conversion appendCp437Text(std::string& out, std::string_view utf8, char stand) {
  Cp437Conversion r;
  const std::vector<int16_t>& codes = cp437Codes().code;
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
    bool valid = len > 0 && i + len <= n;
    for (size_t k = 1; valid && k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) valid = false;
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
      ++i;
      continue;
    }
    int code = cp < codes.size() ? codes[cp] : -1;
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
