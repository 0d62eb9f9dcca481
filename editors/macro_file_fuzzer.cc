// Reads arbitrary bytes as a macro file: every macro must come back as 68 characters, and
// the file must be left as it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editors/macro_file.h"
#include "platform/dos_files.h"
#include "tests/support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = vlm::fuzz::scratchFolder("macro") + "/CATALOG.MCR";
  std::string bytes(reinterpret_cast<const char*>(data), size);
  vlm::fuzz::writeFile(path, bytes);
  vlm::platform::DosFiles dos;
  dos.mapDrive('F', vlm::fuzz::scratchFolder("macro"));
  vlm::MacroTable table;
  if (!vlm::loadMacros(dos, "F:\\CATALOG.MCR", &table).ok()) std::abort();
  for (const auto& text : table.text) {
    if (text.size() != static_cast<size_t>(vlm::kMacroLength)) std::abort();
  }
  if (vlm::fuzz::readFile(path) != bytes) std::abort();
  return 0;
}
