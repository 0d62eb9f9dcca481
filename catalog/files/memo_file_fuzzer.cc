// Reads arbitrary bytes as a memo file: every record the file holds, the record after its
// end, and a record number taken from the input as an entry's memo field would give it.
// Each memo reads as 20 lines of 71 characters (a bad record number is a Fault for the
// error trap), and the file is never changed by reading.
#include <cstdint>
#include <cstring>
#include <string>

#include "catalog/files/memo_file.h"
#include "platform/fault.h"
#include "tests/support/fuzz_files.h"

namespace {

std::string memoPath() { return vlm::fuzz::scratchFolder("memo") + "/CATALOG.MEM"; }

void readOne(vlm::MemoFile& memo, int32_t n) {
  try {
    vlm::MemoLines lines = memo.read(n);
    for (int i = 1; i <= vlm::kMemoLines; ++i) {
      if (lines[static_cast<size_t>(i)].size() != static_cast<size_t>(vlm::kMemoLineWidth)) {
        __builtin_trap();
      }
    }
  } catch (const vlm::platform::Fault&) {
    // A record number below 1 is reported, never a crash.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t chosen = 0;
  if (size >= 4) std::memcpy(&chosen, data, 4);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  vlm::fuzz::writeFile(memoPath(), bytes);
  vlm::MemoFile memo;
  memo.open(memoPath());
  const int32_t records = static_cast<int32_t>(size / vlm::kMemoRecordLength) + 1;
  for (int32_t n = 1; n <= records; ++n) readOne(memo, n);
  readOne(memo, chosen);
  readOne(memo, 0);
  memo.close();
  if (vlm::fuzz::readFile(memoPath()) != bytes) __builtin_trap();
  return 0;
}
