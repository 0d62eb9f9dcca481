/*
 * Turns the entries of a catalog into CSV text. exportCatalogCsv reads the catalog's description,
 * works out offset and width of each column once, then walks the entries by number or along the
 * sort chain and collects rows in a buffer that goes to the sink in pieces of about 1 MB.
 * exportCatalogCsvToFile supplies a sink that fills a work file and puts that in place of the
 * wanted file at the end. Refusals come back in the result's message with ok left false, while a
 * failed opening of the entries file is raised.
 */
#include "utilities/csv_export.h"

#include <algorithm>
#include <vector>

#include "catalog/csv/cp437_text.h"
#include "catalog/csv/csv_writer.h"
#include "catalog/files/catalog_file_names.h"
#include "catalog/files/entry_record.h"
#include "catalog/files/entry_scanner.h"
#include "catalog/files/memo_file.h"
#include "catalog/files/open_catalog.h"
#include "frame/text/mbf_single.h"
#include "frame/text/text_trim.h"
#include "platform/binary_file.h"
#include "platform/fault.h"

namespace vlm::utilities {

namespace {

constexpr size_t kOutputBytes = size_t{1} << 20;
// Counted in entries looked at, so progress is also reported while long runs of entries are left
// out.
constexpr int64_t kProgressRows = 65536;
constexpr size_t kChainReadAhead = size_t{64} << 20;

// Text without its trailing blanks (and the zero bytes of a record never written).
std::string_view trimmed(std::string_view text) {
  // The result is a view into the caller's text and lasts no longer than that buffer. "AB  " gives
  // "AB", a blank text gives an empty view.
  size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return text.substr(0, n);
}

// Reads a number stored as a 4-byte single; the caller must know that offset + 4 lies within the
// record.
int32_t wholeAt(const uint8_t* record, int offset) {
  return wholeNumber(mbfToDouble(record + offset));
}

}  // namespace

// The import uses this list too: without a header row its columns feed these lines in this order.
std::vector<int> csvLines(const CatalogDescription& catalog) {
  std::vector<int> lines;
  for (int n = 1; n <= kLineCount; ++n) {
    auto i = static_cast<size_t>(n);
    if (catalog.lineCode[i] > 1 && catalog.lineLength[i] > 0 &&
        !trimmed(catalog.lineTitle[i]).empty()) {
      lines.push_back(n);
    }
  }
  return lines;
}

CsvExportResult exportCatalogCsv(const platform::DosFiles& files, std::string_view catalog,
                                 const CsvExportOptions& options, const CsvSink& sink,
                                 const CsvExportProgress& progress) {
  CsvExportResult result;
  const CatalogFileNames names = catalogFileNames(catalog);
  if (!files.exists(names.dataFileName) || !files.exists(names.formatFileName)) {
    result.message = "There is no catalog " + std::string(catalog) + " (no " + names.dataFileName +
                     " and " + names.formatFileName + ").";
    return result;
  }
  CatalogDescription c;
  OpenCatalog open;
  readCatalog(open, files, names.formatFileName, names.dataFileName, c);
  const std::vector<int> lines = csvLines(c);
  if (lines.empty()) {
    result.message = "Catalog " + std::string(catalog) + " has no lines set up.";
    return result;
  }
  const char sep = options.separator;
  std::vector<size_t> offset;
  std::vector<size_t> width;
  // At least 1, because the entry count below is divided by it.
  auto L = static_cast<size_t>(std::max(c.recordLength, 1));
  for (int n : lines) {
    offset.push_back(static_cast<size_t>(entryFieldOffset(c, n)));
    width.push_back(static_cast<size_t>(c.lineLength[static_cast<size_t>(n)]));
  }
  const int nextAt = entryFieldOffset(c, kNextField);
  const int memoAt = entryFieldOffset(c, kMemoField);

  std::string out;
  out.reserve(kOutputBytes + 4096);
  bool writing = true;
  // After the first refusal the sink is not called again and the entry loop ends. An empty buffer
  // is never handed over.
  auto flush = [&] {
    if (!out.empty() && writing && !sink(out)) writing = false;
    out.clear();
  };
  auto startField = [&](bool first) {
    if (!first) out.push_back(sep);
  };

  // The header row.
  bool first = true;
  // The header keeps the order of the rows below: number, lines, deleted, memo. As there is at
  // least one line, the last two can put their separator without a test.
  if (options.number) {
    csv::appendField(out, kNumberColumn, sep);
    first = false;
  }
  for (int n : lines) {
    startField(first);
    first = false;
    csv::appendCp437Field(out, trimmed(c.lineTitle[static_cast<size_t>(n)]), sep);
  }
  if (options.deleted) {
    out.push_back(sep);
    csv::appendField(out, kDeletedColumn, sep);
  }
  if (options.memo) {
    out.push_back(sep);
    csv::appendField(out, kMemoColumn, sep);
  }
  out.append(csv::kRowEnd);

  // Only the records the file holds whole or in part are entries.
  int64_t size = std::max<int64_t>(files.size(names.dataFileName), 0);
  // Rounds up so that a partly held last record counts, then takes off the first record, which is
  // no entry. With L = 100 and 1050 bytes that is 11 - 1 = 10 entries; an entryCount of 8 lowers
  // it to 8.
  auto count = static_cast<int32_t>(std::clamp<int64_t>(
      (size + static_cast<int64_t>(L) - 1) / static_cast<int64_t>(L) - 1, 0, c.entryCount));
  // In entry order the entries file is read a block at a time; along the chain, one record
  // at a time through the catalog's own file.
  EntryScanner scanner;
  platform::raiseIfFailed(scanner.open(files.hostPath(names.dataFileName), c.recordLength),
                          "open " + names.dataFileName);
  platform::RecordFile& chained = open.entriesFile();
  chained.setReadAhead(kChainReadAhead);
  MemoFile memos;
  bool haveMemos = options.memo && files.exists(names.memoFileName);
  if (haveMemos) memos.open(files.hostPath(names.memoFileName));
  bool chain = options.sorted && c.chainOn;
  if (options.sorted && !c.chainOn) {
    result.note = "The sort chain of " + std::string(catalog) + " is off: entries in entry order.";
  }

  std::string memoText;
  int32_t n = chain ? c.chainFirst : 1;
  int64_t steps = 0;
  // A link of 0 or one beyond the count ends the walk, and so does a failed sink.
  while (n >= 1 && n <= count && writing) {
    const uint8_t* r = nullptr;
    if (chain) {
      // Entry n is record n + 1, as the first record holds no entry.
      chained.read(n + 1);
      r = chained.buffer().data();
    } else {
      r = scanner.entry(n);
    }
    // One stored number carries both the status and the deleted mark, so the mark is read from the
    // value before it is made whole.
    double stored = mbfToDouble(r);
    int status = wholeNumber(stored);
    bool deleted = statusReadsDeleted(stored);
    if (status >= 1 && status <= 10 && (!deleted || options.deleted)) {
      bool firstField = true;
      if (options.number) {
        out.append(std::to_string(n));
        firstField = false;
      }
      for (size_t i = 0; i < lines.size(); ++i) {
        startField(firstField);
        firstField = false;
        size_t o = offset[i];
        // The separator is already out, so a line starting beyond the record leaves an empty field
        // and the later columns keep their places.
        if (o >= L) continue;
        // A field reaching past the record's end is cut: L = 100, o = 90 and a width of 30 leave
        // 10 characters.
        std::string_view text(reinterpret_cast<const char*>(r) + o, std::min(width[i], L - o));
        csv::appendCp437Field(out, trimmed(text), sep);
      }
      if (options.deleted) {
        out.push_back(sep);
        out.append(deleted ? kDeletedYes : kDeletedNo);
      }
      if (options.memo) {
        out.push_back(sep);
        // A record too short to hold the link counts as having no memo.
        int32_t link = static_cast<size_t>(memoAt) + 4 <= L ? wholeAt(r, memoAt) : 0;
        if (haveMemos && link >= 1 && link <= memos.recordCount()) {
          MemoLines m = memos.read(link);
          int last = 0;
          for (int k = 1; k <= kMemoLines; ++k) {
            if (!trimmed(m[static_cast<size_t>(k)]).empty()) last = k;
          }
          // The lines in UTF-8, joined with line ends.
          memoText.clear();
          for (int k = 1; k <= last; ++k) {
            if (k > 1) memoText.push_back('\n');
            csv::appendUtf8Text(memoText, trimmed(m[static_cast<size_t>(k)]));
          }
          csv::appendField(out, memoText, sep);
        }
      }
      out.append(csv::kRowEnd);
      ++result.rows;
      // Tested between rows, so a piece given to the sink ends at a row's end.
      if (out.size() >= kOutputBytes) flush();
    }
    ++steps;
    if (progress && steps % kProgressRows == 0) progress(result.rows, count);
    if (!chain) {
      ++n;
      continue;
    }
    // A chain that leaves the catalog or runs round in circles ends there.
    if (n == c.chainLast || static_cast<size_t>(nextAt) + 4 > L || steps > count) break;
    // A chain without a circle visits at most count entries, so in a catalog of 5 the sixth step
    // proves a circle and the walk has ended above.
    n = wholeAt(r, nextAt);
  }
  // The last piece can fail as well, so this comes before the test of writing.
  flush();
  if (progress) progress(result.rows, count);
  if (!writing) {
    result.message = "The CSV text could not be written.";
    return result;
  }
  result.ok = true;
  return result;
}

CsvExportResult exportCatalogCsvToFile(const platform::DosFiles& files, std::string_view catalog,
                                       const CsvExportOptions& options, const std::string& hostPath,
                                       const CsvExportProgress& progress) {
  const std::string work = hostPath + ".part";
  platform::BinaryFile out;
  if (!out.open(work, platform::BinaryFile::Mode::kCreateTrunc).ok()) {
    CsvExportResult r;
    r.message = "Can't write " + hostPath + ".";
    return r;
  }
  int64_t at = 0;
  CsvExportResult r = exportCatalogCsv(
      files, catalog, options,
      [&](std::string_view text) {
        // The position moves on only after a successful write, which keeps the pieces one behind
        // the other.
        if (!out.writeAt(at, text.data(), text.size()).ok()) return false;
        at += static_cast<int64_t>(text.size());
        return true;
      },
      progress);
  bool closed = out.close().ok();
  // The order matters: the file is replaced only when the export succeeded and the work file
  // closed without error. Until then a file already at hostPath stays as it was.
  if (r.ok && closed && platform::commitReplacement(work, hostPath).ok()) return r;
  platform::removeHostFile(work);
  if (r.ok) {
    r.ok = false;
    r.message = "Can't write " + hostPath + ".";
  } else if (r.message == "The CSV text could not be written.") {
    // The sink's general message is known by its exact text, which must match the one set in
    // exportCatalogCsv. Other messages, such as that of a catalog that does not exist, are kept.
    r.message = "Can't write " + hostPath + ".";
  }
  return r;
}

}  // namespace vlm::utilities
