// Runs the walks over arbitrary bytes read as a catalog: the input is split into a format
// file and an entries file (the first byte gives the share of the format file in 16-byte
// records); the sequential search (in entry order, or along whatever sort chain the bytes
// describe), the global search and the search for deleted entries run to their end screens.
// Nothing may crash or hang, however the entries and their chain links are damaged.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/files/open_catalog.h"
#include "frame/main_screen.h"
#include "platform/fault.h"
#include "platform/headless/headless_platform.h"
#include "programs/app.h"
#include "search/sequential_search.h"
#include "search/walks.h"

namespace {

void writeFile(const std::string& path, const uint8_t* data, size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
}

// Runs one walk until it waits for a key that the empty script does not hold.
template <class Walk>
void runWalk(vlm::App& app, Walk walk) {
  try {
    walk(app);
  } catch (const vlm::platform::ScriptExhausted&) {
  } catch (const vlm::platform::Fault&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The machine's folder holds the files; the fuzzer keeps its own current folder, where
  // its corpus paths lead.
  static std::string here = std::filesystem::current_path().string();
  static vlm::platform::HeadlessPlatform machine;
  static bool back = [] {
    std::filesystem::current_path(here);
    return true;
  }();
  (void)back;
  size_t formatBytes = static_cast<size_t>(data[0]) * 16;
  ++data;
  --size;
  if (formatBytes > size) formatBytes = size;
  writeFile(machine.path("CATALOG.SET"), data, formatBytes);
  writeFile(machine.path("CATALOG.DAT"), data + formatBytes, size - formatBytes);

  vlm::App app(machine.platform);
  try {
    app.catalogFiles.readCatalog(machine.path("CATALOG.SET"), machine.path("CATALOG.DAT"),
                                 app.catalog);
  } catch (const vlm::platform::Fault&) {
    return 0;
  }
  // A huge count over a small file is only zeros to walk; it is kept short.
  if (app.catalog.entryCount > 20000) app.catalog.entryCount = 20000;
  for (int line = 1; line <= vlm::kLineCount; ++line) {
    if (app.catalog.lineLength[static_cast<size_t>(line)] > 0) {
      app.entry.grid[static_cast<size_t>(line)][1] = "A";
      break;
    }
  }
  runWalk(app, [](vlm::App& a) { vlm::startSequentialSearch(a); });
  app.state.screenMode = 13;
  machine.console.key("\r");  // an empty global text: every entry not deleted
  runWalk(app, [](vlm::App& a) { vlm::globalSearch(a); });
  app.state.screenMode = 13;
  runWalk(app, [](vlm::App& a) {
    vlm::findDeleted(a);
    for (int i = 0; i < 50 && a.search.walk == vlm::Walk::kDeleted; ++i) {
      vlm::continueFindDeleted(a);
    }
  });
  return 0;
}
