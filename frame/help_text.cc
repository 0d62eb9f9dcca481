/*
 * Reads the help file into lines and turns its tail into the menu table. parseMenuTable finds the
 * marker line, then passes the lines after it through splitInputFields and fills the table in file
 * order. Of the two readers, one returns false for a file it can't read and the other raises a
 * fault.
 */
#include "frame/help_text.h"

#include "frame/text/number_format.h"
#include "frame/text/text_trim.h"
#include "frame/toolbox/toolbox.h"
#include "platform/fault.h"
#include "platform/record_file.h"
#include "platform/support_files.h"

namespace vlm {
namespace {

// Where help topic n starts; topic 4 comes first in the file.
constexpr int kTopicStart[8] = {0, 15, 29, 43, 1, 57, 71, 85};

}  // namespace

// The range is checked before the array is indexed, so any n is allowed.
int helpTopicStart(int n) { return n >= 1 && n <= 7 ? kTopicStart[n] : 0; }

std::vector<std::string> splitInputFields(std::string_view line) {
  std::vector<std::string> fields;
  size_t i = 0;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::string field;
    if (i < line.size() && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      // An unclosed quote runs to the end of the line; i then becomes size + 1, which the check
      // before the next find allows for.
      if (close == std::string_view::npos) close = line.size();
      field = std::string(line.substr(i + 1, close - i - 1));
      i = close + 1;
      // Text between the closing quote and the next comma is dropped.
      size_t comma = i < line.size() ? line.find(',', i) : std::string_view::npos;
      i = comma == std::string_view::npos ? line.size() : comma;
    } else {
      size_t comma = line.find(',', i);
      size_t end = comma == std::string_view::npos ? line.size() : comma;
      field = trimSpaces(line.substr(i, end - i));
      i = end;
    }
    fields.push_back(std::move(field));
    // A comma at the end leaves i on the last character, so the loop goes round again: "a," gives
    // "a" and "".
    if (i >= line.size()) break;
    ++i;  // past the comma
  }
  return fields;
}

bool parseMenuTable(const std::vector<std::string>& lines, MenuTable* table) {
  if (static_cast<int>(lines.size()) < kHelpMarkerLine) return false;
  const std::string& markerLine = lines[kHelpMarkerLine - 1];
  std::string first = markerLine.substr(0, markerLine.find(','));
  if (readLeadingNumber(first) != kHelpFileMarker) return false;

  // Filled apart from the caller's table, which stays untouched if the file proves short.
  MenuTable loaded;
  int field = 0;
  const int wanted = kMenuRowsInFile * 8;
  for (size_t l = kHelpMarkerLine; l < lines.size() && field < wanted; ++l) {
    for (std::string& f : splitInputFields(lines[l])) {
      // Fields beyond the 136th are ignored, even on the same line.
      if (field >= wanted) break;
      loaded.text[static_cast<size_t>(field / 8)][static_cast<size_t>(field % 8)] = std::move(f);
      ++field;
    }
  }
  if (field < wanted) return false;
  *table = std::move(loaded);
  return true;
}

bool readHelpFileLines(Toolbox& tb, std::vector<std::string>* lines) {
  lines->clear();
  if (platform::readTextLines(platform::supportFilePath(tb.files(), kHelpFileName), lines).ok()) {
    return true;
  }
  // Drops whatever a failed read may have left.
  lines->clear();
  return false;
}

std::vector<std::string> missingHelpFileLines(const platform::DosFiles& files) {
  std::vector<std::string> said{std::string("The help file ") + kHelpFileName +
                                " is missing. It was looked for in:"};
  for (const std::string& folder : platform::supportFileFolders(files))
    said.push_back("  " + folder);
  return said;
}

std::vector<std::string> readHelpFile(Toolbox& tb) {
  std::vector<std::string> lines;
  platform::Status err =
      platform::readTextLines(platform::supportFilePath(tb.files(), kHelpFileName), &lines);
  if (!err.ok()) platform::raiseFault(err, std::string("reading ") + kHelpFileName);
  return lines;
}

}  // namespace vlm
