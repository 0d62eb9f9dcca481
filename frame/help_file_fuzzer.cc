// Fuzzes the help-file reader: any bytes split into lines must parse (or be refused for
// their marker or a short menu table) without a crash, and the menu table stays within its 17 x 8
// texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  lines.push_back(line);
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
