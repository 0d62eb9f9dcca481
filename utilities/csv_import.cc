/*
 * Brings a CSV file into a new or an existing catalog by going over the same bytes twice.
 * planCsvImport loads the file, gives each column its use and converts the rows once to find
 * problems, widths and rows to skip; what it learns goes into a CsvPlan. runCsvImport makes the
 * files of a new catalog, lets appendRows parse the plan's data again and append the entries to a
 * work file, then rebuilds the indexes. Both passes share RowBuilder and identify rows by the
 * reader's row numbers, so data, separator and header option must stay the same between them.
 */
#include "utilities/csv_import.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "catalog/csv/cp437_text.h"
#include "catalog/csv/csv_reader.h"
#include "catalog/files/catalog_file_names.h"
#include "catalog/files/memo_file.h"
#include "catalog/files/open_catalog.h"
#include "frame/text/byte_fields.h"
#include "frame/text/mbf_single.h"
#include "frame/text/text_trim.h"
#include "platform/binary_file.h"
#include "platform/fault.h"
#include "utilities/catalog_copy.h"
#include "utilities/csv_export.h"

namespace vlm::utilities {

namespace {

constexpr int64_t kProgressRows = kProgressEvery;

std::string upper(std::string_view text) {
  std::string s(text);
  // The cast matters for characters above 127: toupper is undefined for negative values other than
  // EOF.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string number(int64_t n) { return std::to_string(n); }

// The whole of a host file; false when it cannot be read.
bool readHostFile(const std::string& path, std::string* out) {
  platform::BinaryFile f;
  if (!f.open(path, platform::BinaryFile::Mode::kReadOnly).ok()) return false;
  int64_t size = 0;
  if (!f.size(&size).ok()) return false;
  out->resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
  size_t got = 0;
  if (!f.readAt(0, out->data(), out->size(), &got).ok()) return false;
  // Fewer bytes than the reported size may have been read; cutting to that number keeps the zero
  // bytes of the resize out of the text.
  out->resize(got);
  return true;
}

// Code page 437 text of a header name, title or map name, as the catalog compares them.
std::string titleKey(std::string_view utf8) {
  std::string cp437;
  csv::appendCp437Text(cp437, utf8);
  // Blanks around the name and the case of letters do not count: " Title " and "TITLE" give the
  // same key.
  return upper(trimSpaces(cp437));
}

// The names must match exactly, small letters included: "memo" is the memo column, but "Memo" is
// taken as an ordinary name. kIgnored here means that the name is not a special one.
ColumnUse specialColumn(std::string_view name) {
  if (name == kNumberColumn) return ColumnUse::kNumber;
  if (name == kDeletedColumn) return ColumnUse::kDeleted;
  if (name == kMemoColumn) return ColumnUse::kMemo;
  return ColumnUse::kIgnored;
}

// One row turned into what an entry holds, checked against the lines' lengths.
class RowBuilder {
 public:
  // Keeps references to the plan and the limits, so both must outlive the builder. The public
  // members hold the row converted last and are overwritten by the next.
  RowBuilder(const CsvPlan& plan, const std::array<int, kLineCount + 1>& limit)
      : plan_(plan), limit_(limit) {}

  // Converts the fields; each problem is given to `report` (when there is one) and counted.
  int convert(const std::vector<std::string_view>& fields, int64_t row,
              const std::function<void(std::string)>& report) {
    // A problem does not end the conversion: the members are filled all the same, and the caller
    // decides what becomes of the row.
    int problems = 0;
    auto problem = [&](size_t column, const std::string& what) {
      ++problems;
      if (!report) return;
      std::string at = "row " + number(row);
      // SIZE_MAX marks a problem of the row as a whole, which is then reported without a column.
      if (column < plan_.columns.size()) {
        at += ", column " + number(static_cast<int64_t>(column) + 1) + " (" +
              plan_.columns[column].name + ")";
      }
      report(at + ": " + what);
    };
    // A short row has no fields for its last columns; without the clearing they would keep the
    // text of the row before. The memo needs none, as memoLines 0 says there is none.
    for (int n = 1; n <= kLineCount; ++n) line[static_cast<size_t>(n)].clear();
    deleted = false;
    memoLines = 0;
    if (fields.size() > plan_.columns.size()) {
      problem(SIZE_MAX, number(static_cast<int64_t>(fields.size())) + " fields, " +
                            (plan_.options.header ? "the header has " : "there are columns for ") +
                            number(static_cast<int64_t>(plan_.columns.size())));
    }
    // With 3 columns, a row of 5 fields loses two and a row of 2 leaves the third blank. Only the
    // surplus is a problem.
    size_t n = std::min(fields.size(), plan_.columns.size());
    for (size_t i = 0; i < n; ++i) {
      const CsvColumn& col = plan_.columns[i];
      std::string_view f = fields[i];
      switch (col.use) {
        case ColumnUse::kLine: {
          std::string& text = line[static_cast<size_t>(col.line)];
          csv::Cp437Conversion c = csv::appendCp437Text(text, f);
          if (c.badUtf8) problem(i, "not UTF-8 text");
          if (c.lacking > 0) problem(i, "\"" + c.firstLacking + "\" has no form in code page 437");
          auto limit = static_cast<size_t>(limit_[static_cast<size_t>(col.line)]);
          // Trailing blanks do not count against the limit: "AB   " fits a line of 2.
          size_t kept = trimRight(text).size();
          if (kept > limit) {
            problem(i, number(static_cast<int64_t>(kept)) + " characters, the line holds " +
                           number(static_cast<int64_t>(limit)));
          }
          break;
        }
        case ColumnUse::kDeleted: {
          // "Yes" and " y " mark the row deleted and an empty field does not. Other words are a
          // problem, and the row then stays undeleted.
          std::string v = upper(trimSpaces(f));
          if (v == "YES" || v == "Y" || v == "1" || v == "TRUE") {
            deleted = true;
          } else if (!(v.empty() || v == "NO" || v == "N" || v == "0" || v == "FALSE")) {
            problem(i, "\"" + std::string(f) + "\" is neither yes nor no");
          }
          break;
        }
        case ColumnUse::kMemo: {
          // Lines end with CR LF, LF or CR; blank lines at the end are dropped.
          std::vector<std::string> lines;
          // Collected over the lines of the memo, so that each kind of problem is reported once
          // per field.
          bool bad = false, lacking = false;
          size_t at = 0;
          for (;;) {
            size_t end = f.find_first_of("\r\n", at);
            if (end == std::string_view::npos) end = f.size();
            std::string text;
            csv::Cp437Conversion c = csv::appendCp437Text(text, f.substr(at, end - at));
            bad = bad || c.badUtf8;
            lacking = lacking || c.lacking > 0;
            lines.push_back(trimRight(text));
            if (end >= f.size()) break;
            // CR LF is passed as one line end: in "a\r\nb" the search goes on at 3, at the "b". A
            // line end closing the field leads to one more round with an empty line, which is
            // dropped below.
            at = end + (f[end] == '\r' && end + 1 < f.size() && f[end + 1] == '\n' ? 2 : 1);
          }
          while (!lines.empty() && lines.back().empty()) lines.pop_back();
          if (bad) problem(i, "not UTF-8 text");
          if (lacking) problem(i, "characters with no form in code page 437");
          if (lines.size() > static_cast<size_t>(kMemoLines)) {
            problem(i, number(static_cast<int64_t>(lines.size())) + " memo lines, a memo holds 20");
            // Cut after the report, so the memo stays within its array when the caller takes the
            // row in spite of the problem.
            lines.resize(kMemoLines);
          }
          size_t longest = 0;
          for (const std::string& l : lines) longest = std::max(longest, l.size());
          if (longest > static_cast<size_t>(kMemoLineWidth)) {
            problem(i, "a memo line of " + number(static_cast<int64_t>(longest)) +
                           " characters, a memo line holds 71");
          }
          // The lines beyond the text are set empty too; otherwise a short memo would end with
          // lines of an earlier one.
          for (int k = 1; k <= kMemoLines; ++k) {
            auto ki = static_cast<size_t>(k);
            memo[ki] = ki <= lines.size() ? lines[ki - 1] : std::string();
          }
          // A memo of blank lines comes to 0 here, and appendRows then writes no memo and no link.
          memoLines = static_cast<int>(lines.size());
          break;
        }
        // A number column is recognised but its values are not used: the entries are appended in
        // the order of the rows.
        case ColumnUse::kNumber:
        case ColumnUse::kIgnored:
          break;
      }
    }
    return problems;
  }

  std::array<std::string, kLineCount + 1> line;
  bool deleted = false;
  MemoLines memo;
  int memoLines = 0;  // 0: no memo

 private:
  const CsvPlan& plan_;
  const std::array<int, kLineCount + 1>& limit_;
};

// Parses a map: pairs "column=line" separated by commas. False when one has no "=".
bool parseMap(const std::string& map, std::vector<std::pair<std::string, std::string>>* pairs) {
  size_t at = 0;
  // The test includes the end of the text, so a closing comma yields an empty item, which is
  // passed over. The next start then lies past the end and the loop stops.
  while (at <= map.size()) {
    size_t end = map.find(',', at);
    if (end == std::string::npos) end = map.size();
    std::string item = trimSpaces(map.substr(at, end - at));
    if (!item.empty()) {
      // The first "=" divides the pair: "A=B=C" names column "A" and line "B=C".
      size_t eq = item.find('=');
      if (eq == std::string::npos) return false;
      pairs->emplace_back(trimSpaces(item.substr(0, eq)), trimSpaces(item.substr(eq + 1)));
    }
    at = end + 1;
  }
  // A map without a single pair, such as ",,", is refused as well.
  return !pairs->empty();
}

bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Assigns the columns their use. False with the refusal (or a usage fault) set.
bool assignColumns(CsvPlan& plan, const CatalogDescription* existing) {
  std::vector<CsvColumn>& cols = plan.columns;
  // Empty for a new catalog, so lineOfTitle finds nothing there and does not touch the null
  // pointer.
  std::vector<int> available = existing ? csvLines(*existing) : std::vector<int>{};
  std::vector<bool> taken(kLineCount + 1, false);
  // Gives the first free line with that title, or 0. The caller must mark the line as taken; of
  // two lines titled alike, the second is then found by the next column of that name.
  auto lineOfTitle = [&](const std::string& key) {
    for (int n : available) {
      if (!taken[static_cast<size_t>(n)] &&
          upper(trimSpaces(existing->lineTitle[static_cast<size_t>(n)])) == key) {
        return n;
      }
    }
    return 0;
  };
  int nextNewLine = 1;
  auto newLine = [&](CsvColumn& col) {
    if (nextNewLine > kLineCount) {
      col.use = ColumnUse::kIgnored;
      return;
    }
    col.use = ColumnUse::kLine;
    col.line = nextNewLine++;
  };

  if (!plan.options.map.empty()) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!parseMap(plan.options.map, &pairs)) {
      plan.usage = true;
      plan.refusal = "The map \"" + plan.options.map + "\" is not of the form Column=LINE,...";
      return false;
    }
    // A map decides alone: columns it does not name stay ignored. The same value serves below as
    // the mark of a column not yet assigned.
    for (CsvColumn& c : cols) c.use = ColumnUse::kIgnored;
    std::vector<std::string> newTitles(kLineCount + 1);
    for (const auto& [from, to] : pairs) {
      int column = -1;
      // A name of digits is a column's position counted from 1, so "3=TITLE" means the third
      // column even if another is headed "3".
      if (allDigits(from)) {
        long k = std::strtol(from.c_str(), nullptr, 10);
        if (k >= 1 && static_cast<size_t>(k) <= cols.size()) column = static_cast<int>(k - 1);
      } else {
        for (size_t i = 0; i < cols.size(); ++i) {
          // Passing over assigned columns lets a map name two columns of the same heading one
          // after the other.
          if (cols[i].use == ColumnUse::kIgnored && titleKey(cols[i].name) == titleKey(from)) {
            column = static_cast<int>(i);
            break;
          }
        }
      }
      if (column < 0) {
        plan.refusal = "The map names a column \"" + from + "\" the file does not have.";
        return false;
      }
      CsvColumn& col = cols[static_cast<size_t>(column)];
      if (col.use != ColumnUse::kIgnored) {
        plan.refusal = "The map names column \"" + from + "\" twice.";
        return false;
      }
      ColumnUse special = specialColumn(to);
      // A line's title goes before the special names: where the catalog has a free line titled
      // "MEMO", "memo" means that line and not the entry's memo.
      if (existing) {
        int n = lineOfTitle(titleKey(to));
        if (n == 0 && special == ColumnUse::kIgnored) {
          plan.refusal = "The map names a line \"" + to + "\" that " + plan.catalog +
                         " does not have (or names it twice).";
          return false;
        }
        if (n != 0) {
          col.use = ColumnUse::kLine;
          col.line = n;
          taken[static_cast<size_t>(n)] = true;
        } else {
          col.use = special;
        }
      } else if (special != ColumnUse::kIgnored) {
        col.use = special;
      } else {
        newLine(col);
        // The name given in the map replaces the heading, as planCsvImport makes the new line's
        // title from it.
        col.name = to;
      }
    }
    return true;
  }

  if (existing) {
    if (!plan.options.header) {
      // Without a header the columns feed the lines the export writes, in order.
      for (size_t i = 0; i < cols.size() && i < available.size(); ++i) {
        cols[i].use = ColumnUse::kLine;
        cols[i].line = available[i];
      }
      return true;
    }
    std::vector<std::string> unmatched;
    for (size_t i = 0; i < cols.size(); ++i) {
      // Titles are tried before the special names here too. The condition after this branch also
      // assigns the use, so a column that matches neither is left ignored and goes on the list of
      // the refusal.
      int n = lineOfTitle(titleKey(cols[i].name));
      if (n != 0) {
        cols[i].use = ColumnUse::kLine;
        cols[i].line = n;
        taken[static_cast<size_t>(n)] = true;
      } else if ((cols[i].use = specialColumn(cols[i].name)) == ColumnUse::kIgnored) {
        unmatched.push_back("column " + number(static_cast<int64_t>(i) + 1) + " (" + cols[i].name +
                            ")");
      }
    }
    if (!unmatched.empty()) {
      std::string list;
      for (const std::string& u : unmatched) list += (list.empty() ? "" : ", ") + u;
      plan.refusal =
          "No line of " + plan.catalog + " is titled like " + list + ": give the lines with --map.";
      return false;
    }
    return true;
  }
  int lines = 0;
  for (CsvColumn& c : cols) {
    // Without a header the names are made up, so there is nothing to look for.
    ColumnUse special = plan.options.header ? specialColumn(c.name) : ColumnUse::kIgnored;
    if (special != ColumnUse::kIgnored) {
      c.use = special;
    } else {
      // Counts the ordinary columns, including those newLine had no line left for: with 25 of them
      // lines is 25 and the note is given. Special columns take no line and do not count.
      ++lines;
      newLine(c);
    }
  }
  if (lines > kLineCount) {
    plan.notes.push_back("The file has " + number(lines) +
                         " columns: only its first 21 are imported.");
  }
  return true;
}

}  // namespace

// Checks in order of dependence: the file, the catalog, the columns, then the rows. ok is set at
// the very end, so an early return leaves a plan that is not to be run.
CsvPlan planCsvImport(const platform::DosFiles& files, const std::string& csvHostPath,
                      std::string_view catalog, const CsvImportOptions& options) {
  CsvPlan plan;
  plan.options = options;
  plan.catalog = std::string(catalog);
  if (!readHostFile(csvHostPath, &plan.data)) {
    plan.refusal = "The file can't be read.";
    return plan;
  }
  // A file of nothing but a byte order mark and line ends counts as empty.
  std::string_view text = csv::withoutByteOrderMark(plan.data);
  if (text.find_first_not_of("\r\n") == std::string_view::npos) {
    plan.refusal = "The file is empty.";
    return plan;
  }
  if (csv::holdsZeroBytes(plan.data)) {
    plan.refusal = "The file is not text: it holds bytes of value 0 (NUL).";
    return plan;
  }

  // The catalog: an existing one as it is, else the one to be made.
  const CatalogFileNames names = catalogFileNames(catalog);
  CatalogDescription description;
  bool existing = false;
  if (files.exists(names.dataFileName)) {
    plan.target = readCatalogSide(files, catalog);
    // An existing catalog needs a valid header in its data file and its format file beside it;
    // otherwise the plan is for a new one.
    existing = hasValidHeader(plan.target) && files.exists(names.formatFileName);
    if (existing) {
      OpenCatalog open;
      readCatalog(open, files, names.formatFileName, names.dataFileName, description);
      plan.nextMemo = open.readMemoCounter();
      open.close();
    }
  }
  plan.newCatalog = !existing;

  csv::CsvReader reader(plan.data, options.separator);
  std::vector<std::string_view> fields;
  // This first row is the header or already data. r and fields are carried into the loop below, so
  // without a header the first row is not lost.
  csv::CsvRead r = reader.next(fields);
  if (r == csv::CsvRead::kBad) {
    plan.refusal = reader.problem();
    return plan;
  }
  if (options.header) {
    for (size_t i = 0; i < fields.size(); ++i) {
      CsvColumn c;
      c.name = trimSpaces(fields[i]);
      if (c.name.empty()) c.name = "COLUMN " + number(static_cast<int64_t>(i) + 1);
      plan.columns.push_back(c);
    }
    r = reader.next(fields);
  } else {
    // Without a header, as many columns as the widest row has.
    csv::CsvReader count(plan.data, options.separator);
    std::vector<std::string_view> f;
    // Counting stops at a malformed row; the main loop meets the same row and gives the refusal.
    size_t most = 0;
    while (count.next(f) == csv::CsvRead::kRow) most = std::max(most, f.size());
    // An existing catalog takes no more columns than it has lines set up. With 5 lines and a
    // widest row of 7 there are 5 columns, and the wider rows are reported as problems.
    if (existing) most = std::min(most, csvLines(description).size());
    for (size_t i = 0; i < most; ++i) {
      CsvColumn c;
      c.name = "COLUMN " + number(static_cast<int64_t>(i) + 1);
      plan.columns.push_back(c);
    }
  }
  if (!assignColumns(plan, existing ? &description : nullptr)) return plan;
  if (std::none_of(plan.columns.begin(), plan.columns.end(),
                   [](const CsvColumn& c) { return c.use == ColumnUse::kLine; })) {
    plan.refusal = "No column of the file goes to a line.";
    return plan;
  }

  // A new catalog has no lengths yet, so its lines are checked against the greatest length; the
  // real ones follow from the widest texts.
  std::array<int, kLineCount + 1> limit{};
  for (int n = 1; n <= kLineCount; ++n) {
    limit[static_cast<size_t>(n)] =
        existing ? plan.target.length[static_cast<size_t>(n)] : kMaxLineLength;
  }
  RowBuilder builder(plan, limit);
  auto report = [&](std::string p) {
    // The list stops growing at kShownProblems, while problemCount goes on counting.
    if (plan.problems.size() < kShownProblems) plan.problems.push_back(std::move(p));
  };
  for (; r == csv::CsvRead::kRow; r = reader.next(fields)) {
    ++plan.rows;
    int problems = builder.convert(fields, reader.row(), report);
    plan.problemCount += problems;
    if (problems > 0 && options.onError == CsvOnError::kSkip) {
      // The numbers are stored in rising order, which appendRows relies on.
      plan.skipRows.push_back(reader.row());
      continue;
    }
    // Skipped rows do not get here, so their texts do not widen a new line.
    for (size_t i = 0; i < plan.columns.size() && i < fields.size(); ++i) {
      CsvColumn& col = plan.columns[i];
      if (col.use != ColumnUse::kLine) continue;
      int w = static_cast<int>(
          std::min<size_t>(trimRight(builder.line[static_cast<size_t>(col.line)]).size(), 1 << 20));
      col.widest = std::max(col.widest, w);
    }
  }
  // One malformed row refuses the whole file, even after good ones.
  if (r == csv::CsvRead::kBad) {
    plan.refusal = reader.problem();
    return plan;
  }
  if (plan.rows == 0) {
    plan.refusal =
        options.header ? "The file holds a header but no rows." : "The file holds no rows.";
    return plan;
  }
  plan.skipped = static_cast<int64_t>(plan.skipRows.size());
  // Here the listed problems are the reason, not a refusal; ok is still not set.
  if (plan.problemCount > 0 && options.onError == CsvOnError::kStop) return plan;

  if (plan.newCatalog) {
    CatalogSide side;
    side.name = plan.catalog;
    for (int n = 1; n <= kLineCount; ++n)
      side.title[static_cast<size_t>(n)] = std::string(kTitleWidth, ' ');
    for (const CsvColumn& c : plan.columns) {
      if (c.use != ColumnUse::kLine) continue;
      std::string title;
      csv::appendCp437Text(title, c.name);
      side.title[static_cast<size_t>(c.line)] = fitText(trimSpaces(title), kTitleWidth);
      // A column without any text still gets length 1, because csvLines leaves out lines of length
      // 0. A widest text of 30 gives 30.
      side.length[static_cast<size_t>(c.line)] = std::clamp(c.widest, 1, kMaxLineLength);
    }
    side.count = 0;
    plan.target = side;
  }
  // With 100 entries present, 50 rows and 3 of them skipped, the catalog would hold 147.
  int64_t total = static_cast<int64_t>(plan.target.count) + plan.rows - plan.skipped;
  if (total > kMaxEntryNumber) {
    plan.refusal = plan.catalog + " would hold more than 9,999,999 entries.";
    return plan;
  }
  plan.ok = true;
  return plan;
}

namespace {
void appendRows(const platform::DosFiles& files, const CsvPlan& plan, const CatalogSide& target,
                const CsvImportProgress& progress, CsvImportResult* result);
}  // namespace

CsvImportResult runCsvImport(const platform::DosFiles& files, dbase::DbKit& kit,
                             const CsvPlan& plan, const CsvImportProgress& progress) {
  CsvImportResult result;
  CatalogSide target = plan.target;
  try {
    if (plan.newCatalog) {
      // The side returned replaces the planned one, which has titles and lengths but no record
      // length set; the appender needs that.
      target = makeNewTarget(files, plan.catalog, plan.target.title, plan.target.length);
      target.count = 0;
    }
    appendRows(files, plan, target, progress, &result);
  } catch (...) {
    // The work files are removed before the failure is passed on to the caller.
    removeWorkFiles(files, plan.catalog);
    throw;
  }
  // Stands outside the try because the entries are in place by now. It also runs after a stopped
  // import, whose rows are kept.
  result.indexStatus = makeCatalogIndexesAnew(kit, files, plan.catalog);
  return result;
}

namespace {

// The rows appended to the work file of the target and put in place with their memos.
void appendRows(const platform::DosFiles& files, const CsvPlan& plan, const CatalogSide& target,
                const CsvImportProgress& progress, CsvImportResult* result) {
  const CatalogFileNames names = catalogFileNames(plan.catalog);
  // The entries go to a work file (for a catalog that exists, a copy of its entries file)
  // that replaces the entries file only when every row is in.
  const std::string dataPath = beginAppend(files, plan.catalog, plan.newCatalog);
  // The format file of a new catalog still bears its work name at this point, that of an existing
  // one its own.
  const std::string formatPath =
      files.hostPath(plan.newCatalog ? workFileName(names.formatFileName) : names.formatFileName);
  int32_t nextMemo = plan.nextMemo;
  if (plan.newCatalog) {
    OpenCatalog open;
    CatalogDescription d;
    open.readCatalog(formatPath, dataPath, d);
    // The plan could not know the counter of a catalog yet to be made, so it is read from the new
    // files.
    nextMemo = open.readMemoCounter();
    open.close();
  }
  // Kept to tell at the end whether memos were written and the counter has to be stored.
  const int32_t firstMemo = nextMemo;

  EntryAppender appender(dataPath, target.length, target.recordLength, target.count);
  MemoFile memos;
  std::array<int, kLineCount + 1> limit{};
  for (int n = 1; n <= kLineCount; ++n)
    limit[static_cast<size_t>(n)] = target.length[static_cast<size_t>(n)];
  RowBuilder builder(plan, limit);
  // The two statuses in their stored 4-byte form, made once and used for each entry.
  RecordBuffer active(4, 0), deleted(4, 0);
  putSingle(active, 0, kStatusActive);
  putSingle(deleted, 0, kStatusDeleted);

  csv::CsvReader reader(plan.data, plan.options.separator);
  std::vector<std::string_view> fields;
  // Read and dropped as in the planning, so that the row numbers match those in skipRows.
  if (plan.options.header) reader.next(fields);
  size_t skipAt = 0;
  int64_t rows = 0;
  while (reader.next(fields) == csv::CsvRead::kRow) {
    // Both sequences rise, so one index is enough: with skipRows 4 and 9, row 4 moves skipAt on
    // and the next to look for is 9.
    if (skipAt < plan.skipRows.size() && plan.skipRows[skipAt] == reader.row()) {
      ++skipAt;
      continue;
    }
    // No report is passed, as the problems were already gathered in the planning.
    builder.convert(fields, reader.row(), {});
    appender.begin(builder.deleted ? deleted.data() : active.data());
    for (const CsvColumn& c : plan.columns) {
      // A column the row had no field for is set too, with the empty text left by the clearing in
      // convert.
      if (c.use == ColumnUse::kLine)
        appender.setLine(c.line, builder.line[static_cast<size_t>(c.line)]);
    }
    if (builder.memoLines > 0) {
      // Opened at the first memo, so an import without memos leaves the memo file alone.
      if (!memos.isOpen()) memos.open(files.hostPath(names.memoFileName));
      memos.write(nextMemo, builder.memo);
      appender.setMemoLink(nextMemo);
      ++nextMemo;
    }
    appender.end();
    ++rows;
    // A stop ends the reading but not the work: the rows appended so far are committed below.
    if (progress && rows % kProgressRows == 0 && !progress(rows)) {
      result->stopped = true;
      break;
    }
  }
  // The memos and their counter are on the disk before the count takes in the entries
  // that link to them.
  if (memos.isOpen()) {
    memos.flush();
    memos.close();
  }
  if (nextMemo != firstMemo) {
    OpenCatalog open;
    CatalogDescription d;
    open.readCatalog(formatPath, dataPath, d);
    // Without the new counter the next memo would be written over those of this import.
    open.writeMemoCounter(nextMemo);
    open.formatFile().flush();
    open.close();
  }
  commitAppend(files, appender, plan.newCatalog, plan.catalog);
  // The answer of this last call is not used, since the rows are already in place.
  if (progress && !result->stopped) progress(rows);
  // The narrowing holds because the plan has kept the total within kMaxEntryNumber.
  result->imported = static_cast<int32_t>(rows);
}

}  // namespace

}  // namespace vlm::utilities
