/*
 * Takes catalog names apart as text, without looking at the disk, and reads the entry count at the
 * start of an entries file.
 */
#include "utilities/catalog_names.h"

#include <algorithm>

#include "frame/text/mbf_single.h"
#include "platform/binary_file.h"

namespace vlm::utilities {

std::string cutAtSpace(std::string_view name) {
  // Without a space, find gives npos and the minimum keeps the whole name.
  return std::string(name.substr(0, std::min(name.find(' '), name.size())));
}

std::string catalogDirectory(std::string_view name, char currentDrive) {
  // The backslash is looked for first: "A:\COLL\NEW" gives "A:\COLL\", while "A:NEW" gives just
  // "A:".
  if (auto slash = name.rfind('\\'); slash != std::string_view::npos) {
    return std::string(name.substr(0, slash + 1));
  }
  if (name.find(':') != std::string_view::npos) return std::string(name.substr(0, 2));
  return std::string(1, currentDrive) + ":";
}

std::string directoryPart(std::string_view name) {
  return std::string(name.substr(0, platform::nameProperStart(name)));
}

int32_t readEntryCount(const platform::DosFiles& files, std::string_view datName) {
  if (!files.exists(datName)) return 0;
  platform::BinaryFile f;
  if (!f.open(files.hostPath(datName), platform::BinaryFile::Mode::kReadOnly).ok()) return 0;
  // Zero bytes stand for the number 0, so an empty file counts no entries.
  uint8_t bytes[4] = {0, 0, 0, 0};
  size_t got = 0;
  f.readAt(0, bytes, 4, &got);
  return std::max(wholeNumber(mbfToDouble(bytes)), 0);
}

}  // namespace vlm::utilities
