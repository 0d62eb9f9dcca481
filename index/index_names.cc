/*
 * Builds index file names from a catalog name and a line number, and tests catalog names for
 * digits.
 */
#include "index/index_names.h"

#include "platform/dos_files.h"

namespace vlm {

using platform::nameProperStart;
using platform::withoutExtension;
std::string indexFileName(std::string_view catalogName, int line) {
  std::string name(withoutExtension(catalogName));
  size_t start = nameProperStart(name);
  // A name proper longer than DOS allows is cut to 8 characters first.
  if (name.size() - start > 8) name.resize(start + 8);
  while (name.size() - start < 8) name.push_back('X');
  // Held to 1..99 so that the number fills exactly two digits: 7 gives "07", 120 gives "99".
  if (line < 1) line = 1;
  if (line > 99) line = 99;
  name[name.size() - 2] = static_cast<char>('0' + line / 10);
  name[name.size() - 1] = static_cast<char>('0' + line % 10);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name + ".NDX";
}

bool catalogNameHasDigit(std::string_view fileName) {
  std::string_view base = withoutExtension(fileName);
  for (char c : base.substr(nameProperStart(base))) {
    // 0 is not counted: BOOKS0 passes, BOOKS1 does not.
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

}  // namespace vlm
