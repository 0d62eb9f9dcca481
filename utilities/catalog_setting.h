// The settings the catalog utilities read and write in the program-wide settings file
// PELLMONT.SET (42-byte records in the current directory):
//   record 1   int16 at 2   colour scheme code (1 monochrome, 2-5 colour schemes)
//   record 2   0: text(40)  the current catalog name (may carry a drive and directory)
//              40: int16    2 = the name counts; any other value means "CATALOG"
#ifndef VLM_UTILITIES_CATALOG_SETTING_H_
#define VLM_UTILITIES_CATALOG_SETTING_H_

#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace vlm::utilities {

inline constexpr const char* kSettingsFileName = "PELLMONT.SET";
inline constexpr const char* kDefaultCatalog = "CATALOG";
inline constexpr int kNameChosen = 2;

struct CatalogSetting {
  std::string field;  // the 40-byte name field, trailing spaces removed
  int marker = 0;
};

CatalogSetting readCatalogSetting(const platform::DosFiles& files);
// Writes the name field (padded or cut to 40) and the marker.
void writeCatalogSetting(const platform::DosFiles& files, std::string_view name, int marker);
// The colour scheme code of record 1.
int readColourCode(const platform::DosFiles& files);

// The catalog the settings name: the stored name (trailing spaces removed) when the marker
// is 2, else "CATALOG".
std::string currentCatalogName(const CatalogSetting& setting);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_CATALOG_SETTING_H_
