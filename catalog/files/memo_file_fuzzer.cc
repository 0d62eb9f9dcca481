// Reads arbitrary bytes as a memo file: every record the file holds, the record after its
// end, and a record number taken from the input as an entry's memo field would give it.
// Each memo reads as 20 lines of 71 characters (a bad record number is a Fault for the
// error trap), and the file is never changed by reading.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "catalog/files/memo_file.h"
#include "platform/fault.h"

namespace {

std::string memoPath() {
  static std::string path = [] {
    std::string d = std::filesystem::temp_directory_path().string() + "/vlm-memo-fuzz-" +
                    std::to_string(std::random_device{}());
    std::filesystem::create_directories(d);
    return d + "/CATALOG.MEM";
  }();
  return path;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
  {
    std::ofstream out(memoPath(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  vlm::MemoFile memo;
  memo.open(memoPath());
  const int32_t records = static_cast<int32_t>(size / vlm::kMemoRecordLength) + 1;
  for (int32_t n = 1; n <= records; ++n) readOne(memo, n);
  readOne(memo, chosen);
  readOne(memo, 0);
  memo.close();
  if (readFile(memoPath()) != bytes) __builtin_trap();
  return 0;
}
