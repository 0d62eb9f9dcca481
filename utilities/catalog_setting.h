// The settings the catalog utilities read and write in the program-wide settings file
// PELLMONT.SET: the current catalog name with its marker, and the colour scheme code. They
// go through the settings file's one reader and writer (frame/settings_file.h).
#ifndef VLM_UTILITIES_CATALOG_SETTING_H_
#define VLM_UTILITIES_CATALOG_SETTING_H_

#include <string>
#include <string_view>

#include "frame/settings_file.h"
#include "platform/dos_files.h"

namespace vlm::utilities {

// The names the utilities use for the settings file's constants.
inline constexpr const char* kDefaultCatalog = kDefaultCatalogName;
inline constexpr int kNameChosen = kCatalogNameChosen;

struct CatalogSetting {
  std::string field;  // the 40-byte name field, trailing spaces removed
  int marker = 0;
};

CatalogSetting readCatalogSetting(const platform::DosFiles& files);
// Writes the name field (padded or cut to 40) and the marker, and puts them on the disk.
void writeCatalogSetting(const platform::DosFiles& files, std::string_view name, int marker);
// The colour scheme code of record 1.
int readColourCode(const platform::DosFiles& files);

// The catalog the settings name: the stored name (trailing spaces removed) when the marker
// is 2, else "CATALOG".
std::string currentCatalogName(const CatalogSetting& setting);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_CATALOG_SETTING_H_
