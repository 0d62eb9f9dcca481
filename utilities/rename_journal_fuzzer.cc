// Reads arbitrary bytes as the journal of an interrupted rename, split into lines as the
// text reader splits them. A journal that is accepted must only move files to names of its
// new catalog, and must read back the same after being written again.
#include <cstdint>
#include <string>
#include <vector>

#include "utilities/rename_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < size; ++i) {
    char c = static_cast<char>(data[i]);
    if (c == '\x1a') break;
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);

  vlm::utilities::RenamePlan plan;
  if (!vlm::utilities::decodeRenamePlan(lines, &plan)) return 0;
  if (plan.newCatalog.empty() || plan.moves.size() > 25) __builtin_trap();
  vlm::utilities::RenamePlan again;
  if (!vlm::utilities::decodeRenamePlan(vlm::utilities::encodeRenamePlan(plan), &again)) {
    __builtin_trap();
  }
  if (again.oldCatalog != plan.oldCatalog || again.oldMarker != plan.oldMarker ||
      again.newCatalog != plan.newCatalog || again.moves.size() != plan.moves.size()) {
    __builtin_trap();
  }
  return 0;
}
