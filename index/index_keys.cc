/*
 * Turns the text of a catalog line into the fixed-width key kept in that line's index. The line's
 * length sets the key length, the text is cut or padded to it, and the sort flag decides whether a
 * leading symbol goes. Both string forms end in buildIndexKeyInto, so they follow the same rules
 * as loops that call it directly.
 */
#include "index/index_keys.h"

#include <algorithm>
#include <cstring>

namespace vlm {

int indexKeyLength(int lineLength) {
  if (lineLength < 1 || lineLength > kMaxLineLength) return 0;
  if (lineLength == 1) return 2;
  if (lineLength <= 25) return lineLength;
  if (lineLength <= 50) return 25;
  return (lineLength + 1) / 2;
}

void dropLeadingSymbol(char* key, size_t n) {
  // Compared unsigned, as bytes from 0x80 up are negative where char is signed and would pass for
  // symbols.
  if (n > 0 && static_cast<unsigned char>(key[0]) < '0') {
    std::memmove(key, key + 1, n - 1);
    key[n - 1] = ' ';
  }
}

size_t buildIndexKeyInto(const CatalogDescription& catalog, int line, std::string_view text,
                         char* out) {
  // A line number out of range counts as length 0, which gives key length 0 and writes nothing.
  int length = line >= 1 && line <= kLineCount ? catalog.lineLength[static_cast<size_t>(line)] : 0;
  size_t keyLength = static_cast<size_t>(indexKeyLength(length));
  // The cut to the line length comes first because a line of length 1 has a key of 2: "AB" must
  // give "A ", not "AB".
  text = text.substr(0, std::min(text.size(), static_cast<size_t>(length > 0 ? length : 0)));
  size_t n = std::min(text.size(), keyLength);
  std::memcpy(out, text.data(), n);
  std::memset(out + n, ' ', keyLength - n);
  // Runs after the cut, so the freed place gets a space and not the next character: "/abcdef" with
  // key length 4 becomes "/abc", then "abc ".
  if (catalog.sortFlag == 1) dropLeadingSymbol(out, keyLength);
  return keyLength;
}

std::string buildIndexKey(const CatalogDescription& catalog, int line, std::string_view text) {
  int length = line >= 1 && line <= kLineCount ? catalog.lineLength[static_cast<size_t>(line)] : 0;
  std::string key(static_cast<size_t>(indexKeyLength(length)), ' ');
  buildIndexKeyInto(catalog, line, text, key.data());
  return key;
}

std::string buildIndexKey(const CatalogDescription& catalog, int line, const Entry& entry) {
  if (line < 1 || line > kLineCount) return buildIndexKey(catalog, line, std::string_view());
  return buildIndexKey(catalog, line, entry.line[static_cast<size_t>(line)]);
}

}  // namespace vlm
