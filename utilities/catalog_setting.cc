#include "utilities/catalog_setting.h"

namespace vlm::utilities {

namespace {

std::string trimSetting(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

}  // namespace

CatalogSetting readCatalogSetting(const platform::DosFiles& files) {
  SettingsFile settings;
  settings.open(files);
  settings.read(kCatalogNameRecord);
  CatalogSetting s;
  s.field = trimSetting(settings.catalogNameField());
  s.marker = settings.catalogNameFlag();
  return s;
}

void writeCatalogSetting(const platform::DosFiles& files, std::string_view name, int marker) {
  SettingsFile settings;
  settings.open(files);
  settings.read(kCatalogNameRecord);
  settings.setCatalogNameField(name);
  settings.setCatalogNameFlag(marker);
  settings.write(kCatalogNameRecord);
  settings.flush();
}

int readColourCode(const platform::DosFiles& files) {
  SettingsFile settings;
  settings.open(files);
  return settings.readColourCode();
}

std::string currentCatalogName(const CatalogSetting& setting) {
  if (setting.marker != kNameChosen || setting.field.empty()) return kDefaultCatalog;
  return setting.field;
}

}  // namespace vlm::utilities
