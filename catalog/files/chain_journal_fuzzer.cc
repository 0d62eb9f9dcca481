// Arbitrary bytes as the chain journal beside a small catalog: the replay does what a
// whole journal says and ignores anything else. Nothing may crash; the journal is gone
// afterwards and the entries file never grows.
#include <cstdint>
#include <filesystem>
#include <string>

#include "catalog/files/chain_journal.h"
#include "platform/fault.h"
#include "tests/support/fuzz_files.h"

namespace {

const std::string& folder() { return vlm::fuzz::scratchFolder("chain"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two entries of one 10-character line (records of 54 bytes) and 26 format records.
  std::string dat(54 * 3, '\0');
  dat[4] = 10;
  dat[46] = 54;
  vlm::fuzz::writeFile(folder() + "/CATALOG.DAT", dat);
  vlm::fuzz::writeFile(folder() + "/CATALOG.SET", std::string(16 * 26, '\0'));
  vlm::fuzz::writeFile(folder() + "/CATALOG.LNK", data, size);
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
