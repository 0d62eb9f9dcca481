#include "index/index_keys.h"

namespace vlm {

int indexKeyLength(int lineLength) {
  if (lineLength < 1 || lineLength > kMaxLineLength) return 0;
  if (lineLength == 1) return 2;
  if (lineLength <= 25) return lineLength;
  if (lineLength <= 50) return 25;
  return (lineLength + 1) / 2;
}

std::string buildIndexKey(const CatalogDescription& catalog, int line, std::string_view text) {
  int length = line >= 1 && line <= kLineCount ? catalog.lineLength[static_cast<size_t>(line)] : 0;
  size_t keyLength = static_cast<size_t>(indexKeyLength(length));
  text = text.substr(0, static_cast<size_t>(length > 0 ? length : 0));
  std::string key(text.substr(0, keyLength));
  key.resize(keyLength, ' ');
  if (catalog.sortFlag == 1 && keyLength > 0 && static_cast<unsigned char>(key[0]) < '0') {
    key.erase(0, 1);
    key.push_back(' ');
  }
  return key;
}

std::string buildIndexKey(const CatalogDescription& catalog, int line, const Entry& entry) {
  if (line < 1 || line > kLineCount) return buildIndexKey(catalog, line, std::string_view());
  return buildIndexKey(catalog, line, entry.line[static_cast<size_t>(line)]);
}

}  // namespace vlm
