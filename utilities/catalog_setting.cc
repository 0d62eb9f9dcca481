#include "utilities/catalog_setting.h"

#include "catalog/files/byte_fields.h"
#include "platform/record_file.h"

namespace vlm::utilities {

namespace {
constexpr int kSettingsRecordLength = 42;
constexpr int kNameWidth = 40;

platform::RecordFile openSettings(const platform::DosFiles& files) {
  platform::RecordFile f;
  f.open(files.hostPath(kSettingsFileName), kSettingsRecordLength);
  return f;
}

std::string trimSetting(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}
}  // namespace

CatalogSetting readCatalogSetting(const platform::DosFiles& files) {
  platform::RecordFile f = openSettings(files);
  f.read(2);
  CatalogSetting s;
  s.field = trimSetting(getText(f.buffer(), 0, kNameWidth));
  s.marker = getInt16(f.buffer(), kNameWidth);
  return s;
}

void writeCatalogSetting(const platform::DosFiles& files, std::string_view name, int marker) {
  platform::RecordFile f = openSettings(files);
  f.read(2);
  putText(f.buffer(), 0, kNameWidth, name);
  putInt16(f.buffer(), kNameWidth, marker);
  f.write(2);
  f.flush();
}

int readColourCode(const platform::DosFiles& files) {
  platform::RecordFile f = openSettings(files);
  f.read(1);
  return getInt16(f.buffer(), 2);
}

std::string currentCatalogName(const CatalogSetting& setting) {
  if (setting.marker != kNameChosen || setting.field.empty()) return kDefaultCatalog;
  return setting.field;
}

}  // namespace vlm::utilities
