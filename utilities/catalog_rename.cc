// Renaming the current catalog: its four files and the index file of every indexed line.
#include <algorithm>

#include "catalog/files/catalog_description.h"
#include "catalog/files/entries_header.h"
#include "catalog/files/format_record.h"
#include "frame/fields/fields.h"
#include "platform/record_file.h"
#include "utilities/catalog_names.h"
#include "utilities/catalog_setting.h"
#include "utilities/catalog_utility.h"

namespace vlm::utilities {

namespace {

constexpr Rect kRenameRect{7, 5, 14, 74};
constexpr int kFieldAttribute = 112;

std::string withoutExtension(const std::string& name) {
  auto dot = name.rfind('.');
  auto sep = name.find_last_of("\\:");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return name;
  return name.substr(0, dot);
}

// The index file of a line: the catalog name without its extension, its name proper padded
// with "X" to 8 characters, the last two replaced by the line number, then ".NDX".
std::string indexFileName(const std::string& catalogName, int line) {
  std::string base = withoutExtension(catalogName);
  auto sep = base.find_last_of("\\:");
  size_t proper = sep == std::string::npos ? 0 : sep + 1;
  while (base.size() - proper < 8) base += 'X';
  base[base.size() - 2] = static_cast<char>('0' + line / 10);
  base[base.size() - 1] = static_cast<char>('0' + line % 10);
  return base + ".NDX";
}

// The lines that have an index: code 3 (at most eleven of them) and a length of 1 or more.
std::vector<int> indexedLines(const platform::DosFiles& files, const std::string& catalog) {
  std::vector<int> lines;
  if (!files.exists(catalog + ".SET") || !files.exists(catalog + ".DAT")) return lines;
  platform::RecordFile dat;
  dat.open(files.hostPath(catalog + ".DAT"), kProvisionalRecordLength);
  dat.read(1);
  EntriesHeader h = decodeHeader(dat.buffer());
  platform::RecordFile format;
  format.open(files.hostPath(catalog + ".SET"), kFormatRecordLength);
  int seen = 0;
  for (int n = 1; n <= kLineCount; ++n) {
    format.read(n);
    if (formatCode(format.buffer()) != kCodeIndexedText || ++seen > kMaxIndexedLines) continue;
    int len = h.lineLength[static_cast<size_t>(n)];
    if (len >= 1 && len <= kMaxLineLength) lines.push_back(n);
  }
  return lines;
}

bool validNewName(const std::string& name) {
  bool bad = std::any_of(name.begin(), name.end(), [](char c) {
    return (c >= '1' && c <= '9') || c == '.' || c == ':' || c == '\\';
  });
  return !bad && isValidFileName(name + ".SET") != 0;
}

}  // namespace

Next renameCatalog(App& app) {
  Toolbox& tb = app.toolbox;
  platform::DosFiles& files = app.platform.files;
  tb.openPopup(kRenameRect);
  std::string name;
  for (;;) {
    tb.printAtPos(12, 10, "Enter new catalog name: ", 7);
    std::string text;
    int digitsOnly = 0, exitCode = 0, attr = kFieldAttribute;
    tb.locate(12, 34);
    editText(tb, text, 8, false, digitsOnly, exitCode, attr);
    if (exitCode == kFieldCancelled) {
      tb.closePopup();
      return Next::kMainScreen;
    }
    name = trimRight(text);
    if (validNewName(name)) break;
    tb.printAtPos(10, 10, name + " is not a valid catalog name.", 7);
    tb.printAtPos(11, 10, "Please enter a different name or push ESC to exit.", 7);
    tb.printAtPos(12, 10, std::string(60, ' '), 7);
  }

  const ProgramState& s = app.state;
  std::string oldCatalog = withoutExtension(s.dataFileName);
  std::string newCatalog = directoryPart(s.dataFileName) + name;
  tb.clearRectangle({10, 6, 13, 73}, 7);
  tb.printAtPos(10, 10, "Renaming catalog.  Please wait....     ", 7);

  auto refuse = [&] {
    tb.printAtPos(10, 10, "Unable to rename this catalog.   ", 7);
    tb.printAtPos(11, 10, "There may already be an existing catalog with the", 7);
    tb.printAtPos(12, 10, "name you want to use.   Push any key... ", 7);
    tb.console().waitKey();
    tb.closePopup();
    return Next::kMainScreen;
  };
  // Nothing of another catalog is ever overwritten.
  for (const char* ext : {".SET", ".MCR", ".MEM", ".DAT"}) {
    if (files.exists(newCatalog + ext)) return refuse();
  }
  if (files.rename(s.dataFileName, newCatalog + ".DAT") != 0) return refuse();
  files.rename(s.formatFileName, newCatalog + ".SET");
  files.rename(s.macroFileName, newCatalog + ".MCR");
  files.rename(s.memoFileName, newCatalog + ".MEM");

  CatalogSetting setting = readCatalogSetting(files);
  writeCatalogSetting(files, newCatalog, setting.marker);

  for (int line : indexedLines(files, newCatalog)) {
    std::string from = indexFileName(oldCatalog, line);
    std::string to = indexFileName(newCatalog, line);
    if (!files.exists(from)) continue;
    // A stale index under the new name would stand in for the catalog's own.
    if (files.exists(to)) files.remove(to);
    files.rename(from, to);
  }
  tb.closePopup();
  return Next::kRestart;
}

}  // namespace vlm::utilities
