// Reads arbitrary bytes as PELLMONT.SET the way the start does: the colour code and its
// scheme, the catalog-name record with its check and the catalog's file names, and the beep
// record. The name to use is never empty, and reading never changes the file.
#include <cstdint>
#include <string>

#include "frame/settings_file.h"
#include "frame/startup.h"
#include "platform/fault.h"
#include "platform/headless/headless_platform.h"

namespace {

vlm::platform::HeadlessPlatform& rig() {
  static auto* r = new vlm::platform::HeadlessPlatform;
  return *r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  rig().writeFile(vlm::kSettingsFileName, bytes);
  vlm::SettingsFile settings;
  try {
    settings.open(rig().files);
    vlm::coloursForScheme(settings.readColourCode() - 1);
    settings.read(vlm::kCatalogNameRecord);
    vlm::CatalogNameCheck check =
        vlm::checkCatalogName(settings.catalogNameField(), settings.catalogNameFlag());
    if (check.name.empty()) __builtin_trap();
    vlm::CatalogFileNames names = vlm::catalogFileNames(check.name);
    if (names.dataFileName.empty() || names.formatFileName.empty()) __builtin_trap();
    settings.read(vlm::kBeepRecord);
    for (int w = 0; w <= 5; ++w) settings.word(w);
  } catch (const vlm::platform::Fault&) {
    // A host failure is reported, never a crash.
  }
  settings.close();
  if (rig().readFile(vlm::kSettingsFileName) != bytes) __builtin_trap();
  return 0;
}
