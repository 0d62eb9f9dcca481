/*
 * Keeps the list of a catalog's stale indexes in a small text file. Changes read the current mark,
 * alter the set of lines and write the whole file again through writeMark(). Doubt about the text
 * is settled towards stale: rebuilding a good index costs time, using an outdated one gives wrong
 * results.
 */
#include "index/index_stale.h"

#include <fstream>
#include <iterator>

#include "catalog/files/catalog_description.h"
#include "index/index_names.h"
#include "platform/binary_file.h"

namespace vlm {
namespace {

// The name proper of an index file ("CATALO01.NDX"), which the mark lists.
std::string indexNameProper(std::string_view catalogName, int line) {
  std::string name = indexFileName(catalogName, line);
  size_t cut = name.find_last_of(":\\");
  // Without drive and folder, the mark's text does not depend on where the catalog lies.
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

platform::Status writeMark(const platform::DosFiles& files, std::string_view catalogName,
                           const std::set<int>& lines) {
  std::string path = files.hostPath(staleMarkFileName(catalogName));
  // The file is removed, not written empty, because decodeStaleMark() takes an empty text as every
  // line stale.
  if (lines.empty()) return platform::removeHostFile(path);
  std::string text;
  for (int line : lines) text += indexNameProper(catalogName, line) + "\r\n";
  return platform::replaceFileAtomically(path, text.data(), text.size());
}

}  // namespace

std::string staleMarkFileName(std::string_view catalogName) {
  std::string name(catalogName);
  size_t proper = name.find_last_of(":\\");
  proper = proper == std::string::npos ? 0 : proper + 1;
  // The search starts at the name proper, so a dot in a folder name is left alone:
  // C:\OLD.DIR\BOOKS.DAT gives C:\OLD.DIR\BOOKS.IXS.
  size_t dot = name.find('.', proper);
  if (dot != std::string::npos) name.resize(dot);
  return name + ".IXS";
}

std::set<int> decodeStaleMark(std::string_view text, std::string_view catalogName) {
  std::set<int> lines;
  size_t at = 0;
  bool whole = !text.empty();
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    // A last name without its CR LF counts as cut short, even if the name itself is complete.
    if (end == std::string_view::npos) {
      whole = false;
      break;
    }
    std::string_view name = text.substr(at, end - at);
    bool known = false;
    for (int line = 1; line <= kLineCount; ++line) {
      if (name == indexNameProper(catalogName, line)) {
        lines.insert(line);
        known = true;
      }
    }
    if (!known) whole = false;
    at = end + 2;
  }
  if (!whole) {
    for (int line = 1; line <= kLineCount; ++line) lines.insert(line);
  }
  return lines;
}

std::set<int> staleIndexLines(const platform::DosFiles& files, std::string_view catalogName) {
  std::string path = files.hostPath(staleMarkFileName(catalogName));
  std::ifstream in(path, std::ios::binary);
  // No mark file means nothing is stale, unlike a file that exists but is empty.
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodeStaleMark(text, catalogName);
}

platform::Status markIndexesStale(const platform::DosFiles& files, std::string_view catalogName,
                                  const std::set<int>& lines) {
  std::set<int> marked = staleIndexLines(files, catalogName);
  size_t before = marked.size();
  marked.insert(lines.begin(), lines.end());
  // Lines are only added, so an equal count means an equal set and the write can be spared. A
  // damaged mark already reads as every line and is left as it is.
  if (marked.size() == before && before > 0) return platform::Status::done();
  return writeMark(files, catalogName, marked);
}

platform::Status markAllIndexesStale(const platform::DosFiles& files,
                                     std::string_view catalogName) {
  std::set<int> all;
  for (int line = 1; line <= kLineCount; ++line) all.insert(line);
  return markIndexesStale(files, catalogName, all);
}

platform::Status clearIndexStale(const platform::DosFiles& files, std::string_view catalogName,
                                 int line) {
  std::set<int> marked = staleIndexLines(files, catalogName);
  // A line that is not marked costs no write. Clearing one line of a damaged mark writes all the
  // others back as a well-formed list.
  if (marked.erase(line) == 0) return platform::Status::done();
  return writeMark(files, catalogName, marked);
}

}  // namespace vlm
