// Reads arbitrary bytes as the stale mark of a catalog's indexes. Whatever it holds, the
// lines it gives are lines of a catalog (1 to 21), and a mark that names lines reads back
// the same after being written again.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "index/index_names.h"
#include "index/index_stale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* catalog : {"CATALOG", "BOOKS", "C:\\DATA\\VIDEO"}) {
    std::set<int> lines = vlm::decodeStaleMark(text, catalog);
    if (lines.empty() || *lines.begin() < 1 || *lines.rbegin() > 21) __builtin_trap();
    std::string again;
    for (int line : lines) {
      std::string name = vlm::indexFileName(catalog, line);
      size_t cut = name.find_last_of(":\\");
      again += (cut == std::string::npos ? name : name.substr(cut + 1)) + "\r\n";
    }
    if (vlm::decodeStaleMark(again, catalog) != lines) __builtin_trap();
  }
  return 0;
}
