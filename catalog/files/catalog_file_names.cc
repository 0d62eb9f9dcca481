/*
 * Derives a catalog's file names from its name, and reduces any text given as a report format name
 * to one that can name a file.
 */
#include "catalog/files/catalog_file_names.h"

#include <algorithm>

#include "catalog/files/catalog_description.h"
#include "frame/toolbox/toolbox.h"
#include "platform/dos_files.h"

namespace vlm {

CatalogFileNames catalogFileNames(std::string_view name) {
  CatalogFileNames f;
  f.macroFileName = std::string(name) + ".MCR";
  f.memoFileName = std::string(name) + ".MEM";
  const std::string base = catalogBaseName(name);
  f.formatFileName = base + ".SET";
  f.dataFileName = base + ".DAT";
  return f;
}

std::string catalogBaseName(std::string_view name) {
  // Without a space, find gives npos and min turns that into the whole length.
  return std::string(
      platform::withoutExtension(name.substr(0, std::min(name.find(' '), name.size()))));
}

bool isValidReportFormatName(std::string_view name) {
  if (name.find_first_of(":\\.") != std::string_view::npos) return false;
  return isValidFileName(name) != 0;
}

std::string reportFormatName(std::string_view name) {
  size_t end = name.find_last_not_of(' ');
  name = end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1);
  // The cut comes before the check: "COMEDIES.OLD" has lost its dot by then, while "MY.LIST" still
  // holds one and gives STANDARD.
  std::string cut(name.substr(0, std::min(name.size(), kFormatFileNameLength)));
  if (!isValidReportFormatName(cut)) return std::string(kStandardReportFormat);
  return cut;
}

std::string reportFormatFileName(std::string_view name) { return reportFormatName(name) + ".FMT"; }

}  // namespace vlm
