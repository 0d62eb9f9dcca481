/*
 * Work files are recognised by name alone, whatever the case of the letters, and deleted from the
 * current folder. A journal still present stops the removal before the folder is listed.
 */
#include "utilities/work_files.h"

#include <algorithm>
#include <cctype>

#include "utilities/recovery_journal.h"
#include "utilities/rename_journal.h"

namespace vlm::utilities {
namespace {

std::string upper(std::string_view s) {
  std::string u(s);
  std::transform(u.begin(), u.end(), u.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return u;
}

// The size test must come first: the subtraction would wrap round on a shorter name.
bool endsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool isWorkFileName(std::string_view name) {
  const std::string u = upper(name);
  if (u == "SORT.TMP" || u == "LINELGTH.DAT") return true;
  // The length test refuses a bare ".DA$" with nothing before it.
  if (endsWith(u, ".DA$") || endsWith(u, ".SE$") || endsWith(u, ".DB$")) return u.size() > 4;
  if (endsWith(u, ".NDX.TMP")) return u.size() > 8;
  // A file replaced whole: its own name, with an extension, then ".NEW".
  if (endsWith(u, ".NEW")) {
    std::string_view own(u.data(), u.size() - 4);
    size_t dot = own.rfind('.');
    // "CATALOG.DAT.NEW" leaves "CATALOG.DAT" and passes; "NOTES.NEW" leaves "NOTES", without a
    // dot, and does not.
    return dot != std::string_view::npos && dot > 0 && dot + 1 < own.size();
  }
  return false;
}

std::vector<std::string> removeLeftWorkFiles(const platform::DosFiles& files) {
  std::vector<std::string> removed;
  if (files.exists(kRenameJournalName) || files.exists(kRecoveryJournalName)) return removed;
  for (const std::string& name : files.findFiles("*")) {
    if (!isWorkFileName(name)) continue;
    // A file that cannot be removed is left out of the result and the loop goes on.
    if (files.remove(name).ok()) removed.push_back(name);
  }
  return removed;
}

}  // namespace vlm::utilities
