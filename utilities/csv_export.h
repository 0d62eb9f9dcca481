// A catalog written out as comma-separated text in UTF-8, for spreadsheets and other
// collection programs: a header row of the line titles, then a row per entry.
//
// The lines written are those set up with a title and a length; their texts lose their
// trailing blanks. Entries go in entry order, or in the sort chain's order when asked and
// the chain is on; deleted entries are left out unless asked for, and entries that hold no
// data (a status outside 1..10) always are.
#ifndef VLM_UTILITIES_CSV_EXPORT_H_
#define VLM_UTILITIES_CSV_EXPORT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/files/catalog_description.h"
#include "platform/dos_files.h"

namespace vlm::utilities {

// The names of the columns beside the lines: the entry number (first), whether the entry
// is deleted and its memo (last). The import knows them by these names.
inline constexpr std::string_view kNumberColumn = "number";
inline constexpr std::string_view kDeletedColumn = "deleted";
inline constexpr std::string_view kMemoColumn = "memo";
inline constexpr std::string_view kDeletedYes = "yes";
inline constexpr std::string_view kDeletedNo = "no";

// The lines a catalog's rows hold, in line order: set up (code above 1), with a title that
// is not blank and a length of 1 or more.
std::vector<int> csvLines(const CatalogDescription& catalog);

struct CsvExportOptions {
  bool sorted = false;   // the sort chain's order, when the chain is on
  bool deleted = false;  // deleted entries too, and a "deleted" column
  bool memo = false;     // a "memo" column: the memo's lines joined with line ends
  bool number = false;   // a "number" column first: the entry number
  char separator = ',';
};

struct CsvExportResult {
  bool ok = false;
  std::string message;  // why nothing (or not everything) was written
  std::string note;     // what the user should know although it worked
  int64_t rows = 0;     // entry rows written
};

// Takes the text in pieces; false when it could not be written.
using CsvSink = std::function<bool(std::string_view text)>;
// Called every so many rows with the rows written and the entries to look at.
using CsvExportProgress = std::function<void(int64_t rows, int64_t entries)>;

// Writes catalog `catalog` (a DOS name) as rows to the sink. Host failures reading the
// catalog raise a Fault.
CsvExportResult exportCatalogCsv(const platform::DosFiles& files, std::string_view catalog,
                                 const CsvExportOptions& options, const CsvSink& sink,
                                 const CsvExportProgress& progress = {});

// The same into a host file, written beside it and put in its place when complete.
CsvExportResult exportCatalogCsvToFile(const platform::DosFiles& files, std::string_view catalog,
                                       const CsvExportOptions& options, const std::string& hostPath,
                                       const CsvExportProgress& progress = {});

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_CSV_EXPORT_H_
