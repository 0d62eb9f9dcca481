#include "desk/default_catalog.h"

#include "frame/settings_file.h"
#include "platform/dos_files.h"
#include "platform/fault.h"

namespace vlm {

bool writeDefaultCatalogName(SettingsFile& settings, const platform::DosFiles& files) {
  try {
    if (!settings.isOpen()) settings.open(files);
    settings.setCatalogNameField(kDefaultCatalogName);
    settings.setCatalogNameFlag(kCatalogNameChosen);
    settings.write(kCatalogNameRecord);
  } catch (const platform::Fault&) {
    // The report that calls this is itself the answer to a fault; it must not raise another.
    return false;
  }
  return true;
}

}  // namespace vlm
