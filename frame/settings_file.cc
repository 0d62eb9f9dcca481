/*
 * Reads and sets the fields of one settings record in the file's buffer, and turns a scheme number
 * into colours. The field functions touch the buffer alone: the right record has to be read before
 * them, and a change reaches the file when that record is written.
 */
#include "frame/settings_file.h"

namespace vlm {

void SettingsFile::open(const platform::DosFiles& files) {
  file_.open(files.hostPath(kSettingsFileName), kSettingsRecordLength);
}

std::string SettingsFile::catalogNameField() const {
  return getText(file_.buffer(), 0, kCatalogNameWidth);
}

int SettingsFile::catalogNameFlag() const { return getInt16(file_.buffer(), kCatalogNameWidth); }

void SettingsFile::setCatalogNameField(std::string_view name) {
  putText(file_.buffer(), 0, kCatalogNameWidth, name);
}

void SettingsFile::setCatalogNameFlag(int flag) {
  putInt16(file_.buffer(), kCatalogNameWidth, flag);
}

// Word i starts at byte 2 * (i - 1), so word 2 is at byte 2. Other numbers read as 0, and setWord
// ignores them.
int SettingsFile::word(int i) const {
  if (i < 1 || i > 4) return 0;
  return getInt16(file_.buffer(), static_cast<size_t>(2 * (i - 1)));
}

void SettingsFile::setWord(int i, int value) {
  if (i < 1 || i > 4) return;
  putInt16(file_.buffer(), static_cast<size_t>(2 * (i - 1)), value);
}

int SettingsFile::readColourCode() {
  read(kColourRecord);
  return word(2);
}

void SettingsFile::writeColourCode(int code) {
  // A write puts out the whole buffer, so without this read another record's bytes could land in
  // record 1.
  read(kColourRecord);
  setWord(2, code);
  write(kColourRecord);
}

ColourRoles coloursForScheme(int s) {
  //               textFore textBack accentFore fieldBack barBack frameFore memoBack ptr ptr
  if (s <= 0) return ColourRoles{7, 0, 7, 0, 7, 7, 7, -2, -2};
  switch (s) {
    case 1:
      return ColourRoles{15, 1, 14, 11, 11, 2, 3, 0, 4};
    case 2:
      return ColourRoles{15, 6, 14, 11, 11, 2, 3, 0, 4};
    case 3:
      return ColourRoles{15, 2, 0, 11, 11, 14, 3, 0, 4};
    case 4:
      return ColourRoles{1, 3, 0, 11, 11, 14, 5, 0, 4};
    default:
      return ColourRoles{7, 0, 0, 7, 11, 7, 7, 0, 4};
  }
}

}  // namespace vlm
