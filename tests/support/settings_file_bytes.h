// The bytes of a program-wide settings file PELLMONT.SET holding a colour scheme code
// (record 1) and a catalog name with its flag (record 2), for tests that start from one.
#ifndef VLM_TESTS_SUPPORT_SETTINGS_FILE_BYTES_H_
#define VLM_TESTS_SUPPORT_SETTINGS_FILE_BYTES_H_

#include <string>
#include <string_view>

#include "frame/settings_file.h"
#include "frame/text/byte_fields.h"

namespace vlm {

inline std::string settingsFileBytes(std::string_view catalogName, int flag, int colourCode = 0) {
  constexpr size_t kRecord = kSettingsRecordLength;
  RecordBuffer r(2 * kRecord, 0);
  putInt16(r, (kColourRecord - 1) * kRecord + 2, colourCode);  // word 2
  putText(r, (kCatalogNameRecord - 1) * kRecord, kCatalogNameWidth, catalogName);
  putInt16(r, (kCatalogNameRecord - 1) * kRecord + kCatalogNameWidth, flag);
  return std::string(r.begin(), r.end());
}

}  // namespace vlm

#endif  // VLM_TESTS_SUPPORT_SETTINGS_FILE_BYTES_H_
