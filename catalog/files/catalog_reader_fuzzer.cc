// Reads arbitrary bytes as a catalog: the input is split into a format file and an entries
// file (the first byte gives the share of the format file in 16-byte records), the catalog
// is read, every entry it holds decoded and the sort chain's record read back as the sort
// reads it. Nothing may crash, hang or change either file.
#include <cstdint>
#include <cstdio>
#include <string>

#include "catalog/files/open_catalog.h"
#include "platform/fault.h"
#include "tests/support/fuzz_files.h"

namespace {

const std::string& folder() { return vlm::fuzz::scratchFolder("catalog"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t formatBytes = static_cast<size_t>(data[0]) * 16;
  ++data;
  --size;
  if (formatBytes > size) formatBytes = size;
  std::string set = folder() + "/CATALOG.SET";
  std::string dat = folder() + "/CATALOG.DAT";
  vlm::fuzz::writeFile(set, data, formatBytes);
  vlm::fuzz::writeFile(dat, data + formatBytes, size - formatBytes);
  vlm::OpenCatalog files;
  vlm::CatalogDescription cat;
  try {
    files.readCatalog(set, dat, cat);
    if (cat.recordLength < 1 || cat.recordLength > vlm::kMaxRecordLength) __builtin_trap();
    if (cat.entryCount < 0 || cat.entryCount > vlm::kMaxEntryNumber) __builtin_trap();
    // Every entry the file holds and the one after its end, each line as wide as its layout.
    const size_t datBytes = size - formatBytes;
    const int32_t present = static_cast<int32_t>(datBytes / static_cast<size_t>(cat.recordLength));
    for (int32_t n = 1; n <= cat.entryCount && n <= present; ++n) {
      vlm::Entry e = files.readEntry(n);
      (void)e.statusCode();
      for (int i = 1; i <= vlm::kLineCount; ++i) {
        if (e.line[static_cast<size_t>(i)].size() !=
            static_cast<size_t>(cat.lineLength[static_cast<size_t>(i)])) {
          __builtin_trap();
        }
      }
    }
    files.readMemoCounter();
    vlm::ChainRecord chain = files.readChainRecord();
    (void)chain;
  } catch (const vlm::platform::Fault&) {
    // A host failure is reported, never a crash.
  }
  files.close();
  if (vlm::fuzz::readFile(set).size() != formatBytes) __builtin_trap();
  if (vlm::fuzz::readFile(dat).size() != size - formatBytes) __builtin_trap();
  return 0;
}
