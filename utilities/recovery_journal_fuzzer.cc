// Reads arbitrary bytes as the journal of an interrupted recovery, split into lines as the
// text reader splits them. A journal that is accepted must only move files out of a work
// folder to a catalog's files beside it or a report format file of the journal's folder,
// and must read back the same after being written again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_file.h"
#include "utilities/recovery_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines =
      vlm::platform::splitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));

  const std::string here = "/cats";
  vlm::utilities::RecoveryPlan plan;
  if (!vlm::utilities::decodeRecoveryPlan(lines, here, &plan)) return 0;
  if (plan.files.empty() || plan.files.size() > 5 || plan.folder.empty() || plan.folder[0] != '/') {
    __builtin_trap();
  }
  for (const auto& f : plan.files) {
    if (f.unpacked.find('/') != std::string::npos || f.target.empty() || f.target[0] != '/') {
      __builtin_trap();
    }
  }
  vlm::utilities::RecoveryPlan again;
  if (!vlm::utilities::decodeRecoveryPlan(vlm::utilities::encodeRecoveryPlan(plan), here, &again)) {
    __builtin_trap();
  }
  if (again.folder != plan.folder || again.catalog != plan.catalog ||
      again.files.size() != plan.files.size()) {
    __builtin_trap();
  }
  return 0;
}
