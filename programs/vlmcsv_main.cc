// VLMCSV: a catalog written out as comma-separated text (UTF-8) for spreadsheets and other
// collection programs, and such text read into a catalog.
//
//   VLMCSV export CATALOG [FILE.csv] [--sorted] [--deleted] [--memo] [--number] [--tab]
//   VLMCSV import FILE.csv CATALOG [--map "Column=LINE,..."] [--no-header]
//                 [--on-error cut|skip|stop] [--tab]
//
// Exit status 0 when done, 1 when the input was refused (nothing written), 2 for a command
// line it does not understand.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "index/dbase/db_kit.h"
#include "platform/dos_files.h"
#include "platform/fault.h"
#include "platform/std_streams.h"
#include "utilities/csv_export.h"
#include "utilities/csv_import.h"

namespace {

using namespace vlm;
using namespace vlm::utilities;

// These values leave the program as its exit status, by way of usage, runExport, runImport and
// main, so scripts that call it depend on the numbers.
constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

// Files above this size, or catalogs of more entries, show how far the work has come.
constexpr int64_t kLargeFileBytes = int64_t{8} << 20;
// Export compares its entry count with this one, import the size of its text with kLargeFileBytes,
// which works out to 8 * 1,048,576 = 8,388,608 bytes.
constexpr int64_t kLargeEntryCount = 100000;

// Option names, defaults and exit statuses are repeated here by hand. A change in parseArguments,
// runExport or runImport has to be carried into this text as well.
constexpr const char* kHelp =
    "VLMCSV: catalogs to and from CSV text (UTF-8), for spreadsheets and other programs.\n"
    "\n"
    "  VLMCSV export CATALOG [FILE.csv] [--sorted] [--deleted] [--memo] [--number] [--tab]\n"
    "      Writes the catalog's entries to FILE.csv (standard output without a file): a\n"
    "      header row of the line titles, then one row per entry in entry order.\n"
    "      --sorted   in the sort chain's order, when the chain is on\n"
    "      --deleted  deleted entries too, with a \"deleted\" column (yes or no)\n"
    "      --memo     a \"memo\" column last: the memo's lines joined with line ends\n"
    "      --number   a \"number\" column first: the entry number\n"
    "      --tab      tab-separated instead of comma-separated\n"
    "\n"
    "  VLMCSV import FILE.csv CATALOG [--map \"Column=LINE,...\"] [--no-header]\n"
    "                [--on-error cut|skip|stop] [--tab]\n"
    "      Appends a row per entry to the catalog, each column to the line whose title\n"
    "      its header names (letter case and blanks ignored), and makes the catalog's\n"
    "      indexes anew. A catalog that does not exist is made, one line per column.\n"
    "      --map        the line each column feeds, the column named by its header or\n"
    "                   its number (\"Title=TITLE,3=YEAR\"); other columns are left out\n"
    "      --no-header  the first row is an entry; the columns feed the lines in order\n"
    "      --on-error   for fields too long for their line or with characters code\n"
    "                   page 437 lacks: stop (the default; nothing is written), cut them,\n"
    "                   or skip their rows\n"
    "      --tab        tab-separated instead of comma-separated\n"
    "\n"
    "CATALOG is a catalog name as VLM takes it (CATALOG for CATALOG.SET, CATALOG.DAT ...).\n"
    "Exit status: 0 done, 1 input refused, 2 a command line not understood.\n";

// Messages go to standard error because standard output may be carrying the CSV text of an export.
// Returning the status lets a caller refuse and leave in one statement.
int usage(const std::string& what) {
  std::fprintf(stderr, "VLMCSV: %s\nVLMCSV --help tells how it is used.\n", what.c_str());
  return kUsage;
}

// Gives the cause alone; main puts the fault's detail in parentheses behind it. A code without
// wording of its own still shows its number.
std::string faultText(const platform::Fault& f) {
  switch (f.code) {
    case platform::kDiskFull:
      return "the disk is full";
    case platform::kPermissionDenied:
      return "permission denied";
    case platform::kFileNotFound:
      return "a file was not found";
    case platform::kPathNotFound:
      return "a folder was not found";
    case platform::kDeviceIoError:
      return "the disk reported an input/output error";
    default:
      return "file error " + std::to_string(f.code);
  }
}

// "1,234,567"
std::string grouped(int64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three. For 1234567 that is
    // before index 1 (six left) and index 4 (three left); i > 0 keeps 123 from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

// The carriage return without a line end makes each call draw over the one before. Whoever calls
// this must call endProgress before printing anything else to the terminal.
void showProgress(const char* what, int64_t done, int64_t total) {
  std::fprintf(stderr, "\rVLMCSV: %s %s of %s rows ", what, grouped(done).c_str(),
               grouped(total).c_str());
  std::fflush(stderr);
}

// Sixty blanks cover the progress line, and the second carriage return lets the next message begin
// in the first column. "VLMCSV: imported 1,234,567 of 1,234,567 rows " takes 45 columns.
void endProgress() { std::fprintf(stderr, "\r%60s\r", ""); }

// Holds the options of both commands. parseArguments does not check which command an option
// belongs to; runExport and runImport each refuse the other's.
struct Arguments {
  std::vector<std::string> words;  // the command and its names
  bool sorted = false, deleted = false, memo = false, number = false, tab = false;
  bool noHeader = false;
  // Set whenever --map was given, so that an empty map can be told from no map at all.
  bool hasMap = false;
  std::string map;
  std::string onError = "stop";
};

// False with a message for what it does not understand.
bool parseArguments(int argc, char** argv, Arguments* a, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes an option's value from "--name=value" or from the following word. Just the name and
    // its first equals sign are cut off, so "--map=Title=TITLE" yields "Title=TITLE".
    auto value = [&](const std::string& name, std::string* out) {
      if (arg.rfind(name + "=", 0) == 0) {
        *out = arg.substr(name.size() + 1);
        return true;
      }
      if (arg == name) {
        // The option was the last word, so there is no value to take; the caller turns this into
        // its own message.
        if (i + 1 >= argc) return false;
        *out = argv[++i];
        return true;
      }
      return false;
    };
    if (arg == "--sorted") {
      a->sorted = true;
    } else if (arg == "--deleted") {
      a->deleted = true;
    } else if (arg == "--memo") {
      a->memo = true;
    } else if (arg == "--number") {
      a->number = true;
    } else if (arg == "--tab") {
      a->tab = true;
    } else if (arg == "--no-header") {
      a->noHeader = true;
    } else if (arg.rfind("--map", 0) == 0 && (arg == "--map" || arg[5] == '=')) {
      // The test above lets in "--map" and "--map=..." but not a longer word such as "--mapping",
      // which ends up as an unknown option.
      if (!value("--map", &a->map)) {
        *error = "--map needs its pairs: --map \"Column=LINE,...\"";
        return false;
      }
      a->hasMap = true;
    } else if (arg.rfind("--on-error", 0) == 0 && (arg == "--on-error" || arg[10] == '=')) {
      // The value is checked here, so runImport can rely on it being one of the three words.
      if (!value("--on-error", &a->onError) ||
          (a->onError != "cut" && a->onError != "skip" && a->onError != "stop")) {
        *error = "--on-error takes cut, skip or stop";
        return false;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      *error = "unknown option " + arg;
      return false;
    } else {
      // Options may stand before, between or after the names, since the words keep their own
      // order. A lone "-" also lands here, being too short for an option.
      a->words.push_back(arg);
    }
  }
  return true;
}

int runExport(const Arguments& a, const platform::DosFiles& files) {
  // The command itself counts as a word: two words mean standard output, three mean a file.
  if (a.words.size() < 2 || a.words.size() > 3) {
    return usage("export takes a catalog and at most one file: VLMCSV export CATALOG [FILE.csv]");
  }
  // onError starts out as "stop", so another value shows that the option was given.
  if (a.noHeader || a.hasMap || a.onError != "stop") {
    return usage("--map, --no-header and --on-error belong to import");
  }
  CsvExportOptions options;
  options.sorted = a.sorted;
  options.deleted = a.deleted;
  options.memo = a.memo;
  options.number = a.number;
  options.separator = a.tab ? '\t' : ',';
  bool tty = platform::standardErrorIsTerminal();
  // Remembers whether a progress line was drawn, so the wiping blanks are not sent to a log file
  // or after a small export.
  bool shown = false;
  CsvExportProgress progress = [&](int64_t rows, int64_t entries) {
    if (!tty || entries < kLargeEntryCount) return;
    showProgress("wrote", rows, entries);
    shown = true;
  };
  CsvExportResult r;
  if (a.words.size() == 3) {
    r = exportCatalogCsvToFile(files, a.words[1], options, a.words[2], progress);
  } else {
    r = exportCatalogCsv(
        files, a.words[1], options,
        [](std::string_view text) {
          // A short write reports false to the exporter. An empty piece counts as written, as 0
          // equals 0.
          return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        },
        progress);
    // Standard output is buffered, so a full disk or a closed pipe may show up only when the last
    // bytes are flushed. An export that has already failed keeps its own message.
    if (std::fflush(stdout) != 0 && r.ok) {
      r.ok = false;
      r.message = "The CSV text could not be written.";
    }
  }
  if (shown) endProgress();
  // The note is independent of success: it is printed for a finished export as well as before the
  // message of a failed one.
  if (!r.note.empty()) std::fprintf(stderr, "VLMCSV: %s\n", r.note.c_str());
  if (!r.ok) {
    std::fprintf(stderr, "VLMCSV: %s\n", r.message.c_str());
    return kRefused;
  }
  return kDone;
}

int runImport(const Arguments& a, const platform::DosFiles& files) {
  if (a.words.size() != 3) {
    return usage("import takes a file and a catalog: VLMCSV import FILE.csv CATALOG");
  }
  if (a.sorted || a.deleted || a.memo || a.number) {
    return usage("--sorted, --deleted, --memo and --number belong to export");
  }
  // Catches "--map=" and an empty word after --map, which parseArguments lets through.
  if (a.hasMap && a.map.empty()) return usage("--map needs its pairs: --map \"Column=LINE,...\"");
  CsvImportOptions options;
  options.separator = a.tab ? '\t' : ',';
  options.header = !a.noHeader;
  options.map = a.map;
  // parseArguments has admitted just cut, skip and stop, so what remains here is stop.
  options.onError = a.onError == "cut"    ? CsvOnError::kCut
                    : a.onError == "skip" ? CsvOnError::kSkip
                                          : CsvOnError::kStop;
  const std::string& file = a.words[1];
  const std::string& catalog = a.words[2];
  // The whole input is judged first and the import runs from the finished plan. Every refusal
  // below therefore comes before runCsvImport is called.
  CsvPlan plan = planCsvImport(files, file, catalog, options);
  for (const std::string& note : plan.notes) std::fprintf(stderr, "VLMCSV: %s\n", note.c_str());
  // A plan can also find the command line itself at fault; that ends with status 2 instead of 1.
  if (plan.usage) return usage(plan.refusal);
  if (!plan.refusal.empty()) {
    std::fprintf(stderr, "VLMCSV: %s: %s\nNothing was imported.\n", file.c_str(),
                 plan.refusal.c_str());
    return kRefused;
  }
  // Problems alone do not end the import. They are listed under every --on-error choice, and
  // plan.ok decides afterwards whether to go on.
  if (plan.problemCount > 0) {
    bool one = plan.problemCount == 1;
    const char* how = options.onError == CsvOnError::kStop ? (one ? "problem in" : "problems in")
                      : options.onError == CsvOnError::kCut
                          ? (one ? "problem cut in" : "problems cut in")
                          : (one ? "problem skipped in" : "problems skipped in");
    std::fprintf(stderr, "VLMCSV: %s %s %s:\n", grouped(plan.problemCount).c_str(), how,
                 file.c_str());
    for (const std::string& p : plan.problems) std::fprintf(stderr, "  %s\n", p.c_str());
    // problemCount is the full count while problems may hold fewer texts. With 25 problems and 20
    // texts, the last line says "... and 5 more".
    if (plan.problemCount > static_cast<int64_t>(plan.problems.size())) {
      std::fprintf(stderr, "  ... and %s more\n",
                   grouped(plan.problemCount - static_cast<int64_t>(plan.problems.size())).c_str());
    }
  }
  if (!plan.ok) {
    std::fprintf(stderr,
                 "Nothing was imported. --on-error cut imports such fields cut, --on-error skip "
                 "leaves their rows out.\n");
    return kRefused;
  }
  dbase::DbKit kit(files);
  bool tty = platform::standardErrorIsTerminal();
  bool large = static_cast<int64_t>(plan.data.size()) >= kLargeFileBytes;
  // Skipped rows are not imported, so they are taken off; otherwise the progress would never reach
  // its total.
  int64_t total = plan.rows - plan.skipped;
  bool shown = false;
  CsvImportResult r = runCsvImport(files, kit, plan, [&](int64_t rows) {
    // Drawing for every row would slow a large import. With 150,000 rows the line appears at
    // 65,536 and 131,072 and, through the second test, at 150,000.
    if (tty && large && (rows % 65536 == 0 || rows == total)) {
      showProgress("imported", rows, total);
      shown = true;
    }
    return true;
  });
  if (shown) endProgress();
  std::printf("Imported %s entries into %s%s", grouped(r.imported).c_str(), catalog.c_str(),
              plan.newCatalog ? " (a new catalog)" : "");
  if (plan.skipped > 0) std::printf("; %s rows skipped", grouped(plan.skipped).c_str());
  std::printf(".\n");
  // The indexes come after the entries, so this failure is reported separately from the count
  // printed above.
  if (r.indexStatus != 0) {
    std::fprintf(stderr, "VLMCSV: the indexes of %s could not be made (dBase status %d).\n",
                 catalog.c_str(), r.indexStatus);
    return kRefused;
  }
  return kDone;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments a;
  std::string error;
  // Help is looked for before anything is parsed, so it is given even beside options that would be
  // refused.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
      std::fputs(kHelp, stdout);
      return kDone;
    }
  }
  if (!parseArguments(argc, argv, &a, &error)) return usage(error);
  if (a.words.empty()) return usage("say export or import");
  platform::DosFiles files = platform::DosFiles::fromEnvironment();
  try {
    // The command word is compared exactly, in lower case; "Export" is answered as an unknown
    // command.
    if (a.words[0] == "export") return runExport(a, files);
    if (a.words[0] == "import") return runImport(a, files);
  } catch (const platform::Fault& f) {
    // The one place a file failure ends the program.
    std::fprintf(stderr, "VLMCSV: %s (%s).\n", faultText(f).c_str(), f.detail.c_str());
    return kRefused;
  }
  return usage("unknown command " + a.words[0] + ": say export or import");
}
