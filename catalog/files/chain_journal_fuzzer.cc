// Arbitrary bytes as the chain journal beside a small catalog: the replay does what a
// whole journal says and ignores anything else. Nothing may crash; the journal is gone
// afterwards and the entries file never grows.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "catalog/files/chain_journal.h"
#include "platform/fault.h"

namespace {

std::string folder() {
  static std::string dir = [] {
    std::string d = std::filesystem::temp_directory_path().string() + "/vlm-chain-fuzz-" +
                    std::to_string(std::random_device{}());
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two entries of one 10-character line (records of 54 bytes) and 26 format records.
  std::string dat(54 * 3, '\0');
  dat[4] = 10;
  dat[46] = 54;
  writeFile(folder() + "/CATALOG.DAT", dat);
  writeFile(folder() + "/CATALOG.SET", std::string(16 * 26, '\0'));
  writeFile(folder() + "/CATALOG.LNK", std::string(reinterpret_cast<const char*>(data), size));
  vlm::OpenCatalog open;
  vlm::CatalogDescription catalog;
  try {
    open.readCatalog(folder() + "/CATALOG.SET", folder() + "/CATALOG.DAT", catalog);
    vlm::replayChainJournal(open, catalog);
  } catch (const vlm::platform::Fault&) {
  }
  open.close();
  if (std::filesystem::exists(folder() + "/CATALOG.LNK")) __builtin_trap();
  if (std::filesystem::file_size(folder() + "/CATALOG.DAT") != dat.size()) __builtin_trap();
  return 0;
}
