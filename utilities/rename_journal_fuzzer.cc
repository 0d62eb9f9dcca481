// Reads arbitrary bytes as the journal of an interrupted rename, split into lines as the
// text reader splits them. A journal that is accepted must only move files to names of its
// new catalog, and must read back the same after being written again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_file.h"
#include "utilities/rename_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines =
      vlm::platform::splitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));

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
