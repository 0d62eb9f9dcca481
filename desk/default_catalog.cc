#include "desk/default_catalog.h"

#include <algorithm>
#include <string_view>

#include "platform/dos_files.h"
#include "platform/fault.h"
#include "platform/record_file.h"

namespace vlm {

namespace {
constexpr const char* kSettingsFile = "PELLMONT.SET";
constexpr int kSettingsRecordLength = 42;
constexpr int kCatalogNameRecord = 2;
constexpr int kNameWidth = 40;
constexpr int kNameChosen = 2;
constexpr std::string_view kDefaultName = "CATALOG";
}  // namespace

bool writeDefaultCatalogName(const platform::DosFiles& files) {
  platform::RecordFile settings;
  if (settings.tryOpen(files.hostPath(kSettingsFile), kSettingsRecordLength) != 0) return false;
  try {
    auto& b = settings.buffer();
    std::fill(b.begin(), b.begin() + kNameWidth, static_cast<uint8_t>(' '));
    std::copy(kDefaultName.begin(), kDefaultName.end(), b.begin());
    b[kNameWidth] = static_cast<uint8_t>(kNameChosen & 0xFF);
    b[kNameWidth + 1] = static_cast<uint8_t>((kNameChosen >> 8) & 0xFF);
    settings.write(kCatalogNameRecord);
    settings.flush();
    settings.close();
  } catch (const platform::Fault&) {
    // The report that calls this is itself the answer to a fault; it must not raise another.
    return false;
  }
  return true;
}

}  // namespace vlm
