// Reads arbitrary bytes as a macro file: every macro must come back as 68 characters, and
// the file must be left as it was.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "editors/macro_file.h"
#include "platform/dos_files.h"

namespace {

// The static is set once, so every input in a process reuses one folder, while the random suffix
// keeps parallel processes apart.
std::string folder() {
  static std::string dir = [] {
    std::string d = std::filesystem::temp_directory_path().string() + "/vlm-macro-fuzz-" +
                    std::to_string(std::random_device{}());
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = folder() + "/CATALOG.MCR";
  std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    // The enclosing block closes the stream, so the bytes are on disk before the file is loaded.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  vlm::platform::DosFiles dos;
  // The mapping makes the DOS name below refer to the file just written.
  dos.mapDrive('F', folder());
  vlm::MacroTable table;
  // Contents of any length, even none, must not make the open fail.
  if (!vlm::loadMacros(dos, "F:\\CATALOG.MCR", &table).ok()) std::abort();
  for (const auto& text : table.text) {
    if (text.size() != static_cast<size_t>(vlm::kMacroLength)) std::abort();
  }
  // Catches a load that extends, truncates or rewrites the file, for instance when it holds fewer
  // than 30 records.
  if (readFile(path) != bytes) std::abort();
  return 0;
}
