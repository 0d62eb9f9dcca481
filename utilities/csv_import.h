// Comma-separated text (UTF-8) read into a catalog: each row becomes an entry appended
// behind the catalog's entries, each column feeds the line its header names.
//
// The header's names are matched to the line titles, letter case and surrounding blanks
// ignored; the columns "number", "deleted" and "memo" (in small letters, as the export
// writes them) give no line: the number is not kept (entries are appended with new
// numbers), "yes" in "deleted" makes a deleted entry and "memo" holds the memo's lines.
// Without a header the columns feed the catalog's lines in order. A map ("Title=TITLE,
// 3=YEAR") names for each column, by its header name or its number, the line it feeds;
// columns it leaves out are not read.
//
// A catalog that does not exist is made: one plain text line per column, titled with the
// header cut to 14 characters and as long as the longest field (at most 64); of more than
// 21 columns the first 21 are taken.
//
// The file is read and checked whole before anything is written. Fields with characters
// code page 437 lacks, or longer than their line, and rows with more fields than the
// header are problems: the import stops before writing, or cuts such fields (a character
// without a form becomes "?"), or skips such rows. The entries are appended as the catalog
// copy appends them, and the catalog's indexes are made anew afterwards.
#ifndef VLM_UTILITIES_CSV_IMPORT_H_
#define VLM_UTILITIES_CSV_IMPORT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "index/dbase/db_kit.h"
#include "platform/dos_files.h"
#include "utilities/copy_entries.h"

namespace vlm::utilities {

enum class CsvOnError {
  kStop,  // nothing is written
  kCut,   // such fields are cut, characters without a form given as "?"
  kSkip,  // such rows are left out
};

struct CsvImportOptions {
  char separator = ',';
  bool header = true;
  std::string map;  // "Column=LINE TITLE,...", empty for the header's names
  CsvOnError onError = CsvOnError::kStop;
};

// Problems listed at most; the rest are counted.
inline constexpr size_t kShownProblems = 20;

enum class ColumnUse { kLine, kNumber, kDeleted, kMemo, kIgnored };

struct CsvColumn {
  std::string name;  // the header's text (UTF-8), or "COLUMN n" without a header
  ColumnUse use = ColumnUse::kIgnored;
  int line = 0;    // the line fed, for kLine
  int widest = 0;  // the longest field, in characters
};

// Reads a file and checks it against the catalog. Nothing is written.
struct CsvPlan {
  bool ok = false;
  bool usage = false;   // the map itself is malformed
  std::string refusal;  // why the file cannot be imported, when it is one reason (a sentence)
  std::vector<std::string> problems;  // the first problems, "row R, column C (NAME): ..."
  int64_t problemCount = 0;
  std::vector<std::string> notes;  // what the user should know although it goes ahead
  std::vector<CsvColumn> columns;
  int64_t rows = 0;     // rows below the header
  int64_t skipped = 0;  // rows left out for their problems
  bool newCatalog = false;
  std::string catalog;
  CatalogSide target;  // the catalog as it is, or as it will be made
  int32_t nextMemo = 1;

  std::string data;  // the file's bytes
  std::vector<int64_t> skipRows;
  CsvImportOptions options;
};
CsvPlan planCsvImport(const platform::DosFiles& files, const std::string& csvHostPath,
                      std::string_view catalog, const CsvImportOptions& options);

struct CsvImportResult {
  int32_t imported = 0;
  bool stopped = false;     // the progress said stop; the rows so far are kept
  int16_t indexStatus = 0;  // the kit's status when an index could not be made
};
// Called every kProgressEvery rows with the rows taken so far, and last with all of them;
// false stops there (the rows so far are kept).
using CsvImportProgress = std::function<bool(int64_t rows)>;

// Appends the rows of a plan that is ok to a work file beside the catalog's entries file,
// which takes its place only when every row is in (with a new catalog's format file); the
// catalog's indexes are marked stale before and made anew after. Host failures raise a
// Fault, the work files removed and the catalog as it was.
CsvImportResult runCsvImport(const platform::DosFiles& files, dbase::DbKit& kit,
                             const CsvPlan& plan, const CsvImportProgress& progress = {});

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_CSV_IMPORT_H_
