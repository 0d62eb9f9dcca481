// Fuzzes the help-file reader: any bytes split into lines as the program reads them must parse (or
// be refused for their marker or a short menu table) without a crash, and the menu table stays
// within its 17 x 8 texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/help_file.h"
#include "platform/record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines =
      vlm::platform::splitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& l : lines) vlm::splitInputFields(l);
  vlm::MenuTable table;
  vlm::parseMenuTable(lines, &table);
  // With the marker right and the menu texts complete, a file of any shape gives a table.
  if (lines.size() < 134) lines.resize(134);
  lines[133] = std::to_string(vlm::kHelpFileMarker);
  lines.insert(lines.end(), vlm::kMenuRowsInFile * 8, "item");
  if (!vlm::parseMenuTable(lines, &table)) __builtin_trap();
  return 0;
}
