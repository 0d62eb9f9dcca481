/*
 * Each function that touches the settings file opens it anew, so no value is kept between calls
 * and a name written here is found by the next read.
 */
#include "utilities/catalog_setting.h"

#include "frame/text/text_trim.h"

namespace vlm::utilities {

CatalogSetting readCatalogSetting(const platform::DosFiles& files) {
  SettingsFile settings;
  settings.open(files);
  settings.read(kCatalogNameRecord);
  CatalogSetting s;
  s.field = trimRight(settings.catalogNameField());
  s.marker = settings.catalogNameFlag();
  return s;
}

void writeCatalogSetting(const platform::DosFiles& files, std::string_view name, int marker) {
  SettingsFile settings;
  settings.open(files);
  // Reading the record first lets the write put back whatever else it holds.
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
  // A stored name without the chosen marker is ignored.
  if (setting.marker != kNameChosen || setting.field.empty()) return kDefaultCatalog;
  return setting.field;
}

}  // namespace vlm::utilities
