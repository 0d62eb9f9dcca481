// Times VLMCSV's export and import of a catalog of 1,000,000 entries (or the size given on
// the command line) against Python's csv module and SQLite's CSV mode on the same rows, in
// the same run:
//   export: ours (the catalog to a CSV file) against SQLite writing the same table with
//           `.mode csv` / `.output` and Python's csv.writer writing the rows it read;
//   import: ours (the CSV file into a new catalog, indexes included) against SQLite's
//           `.import` into a new table of an on-disk database and Python's csv.reader
//           reading every row.
// The entries have five lines (title, year, genre, director, notes); a tenth of the notes
// hold a comma and a quote, and a tenth of the titles an accented letter, so quoting and
// the code page conversion are part of the work. Printed: each time and the ratios of ours
// to SQLite (targets: export at most 0.5, import at most 1.0) and to Python.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_catalog.h"
#include "bench/bench_util.h"
#include "index/dbase/db_kit.h"
#include "platform/headless/headless_platform.h"
#include "utilities/csv_export.h"
#include "utilities/csv_import.h"

namespace {

using vlm::bench::Clock;
using vlm::bench::commandSeconds;
using vlm::bench::seconds;

const char* const kGenres[] = {"Drama", "Comedy", "Western", "Science Fiction", "Mystery"};

std::string textOf(int32_t e, int line) {
  char buf[64];
  switch (line) {
    case 1:
      // Code 130 is an accented e.
      std::snprintf(buf, sizeof buf, e % 10 == 0 ? "Caf\x82 number %d" : "Tape number %d", e);
      return buf;
    case 2:
      return std::to_string(1930 + e % 90);
    case 3:
      return kGenres[e % 5];
    case 4:
      std::snprintf(buf, sizeof buf, "Director %d", e % 977);
      return buf;
    default:
      if (e % 10 == 3) return "Lent out, \"ask\" first";
      std::snprintf(buf, sizeof buf, "Shelf %c-%02d", 'A' + e % 20, e % 100);
      return buf;
  }
}

void ratio(const char* what, double ours, double reference, const char* target) {
  std::printf("  %-34s %8.3f s  ratio %6.2f %s\n", what, reference,
              reference > 0 ? ours / reference : 0.0, target);
}

}  // namespace

int main(int argc, char** argv) {
  int32_t n = argc > 1 ? static_cast<int32_t>(std::atol(argv[1])) : 1000000;
  vlm::platform::HeadlessPlatform machine;
  vlm::CatalogShape shape = vlm::catalogShape(
      {{"TITLE", 2, 30}, {"YEAR", 4, 4}, {"GENRE", 2, 15}, {"DIRECTOR", 2, 20}, {"NOTES", 2, 40}});
  shape.entryCount = n;
  shape.text = textOf;
  if (!vlm::bench::writeBenchCatalog(machine.files, "CATALOG", shape)) return 1;
  const std::string dir = machine.folder();
  commandSeconds("cat '" + dir + "/CATALOG.DAT' > /dev/null");

  // Ours, export.
  Clock::time_point start = Clock::now();
  vlm::utilities::CsvExportResult out =
      vlm::utilities::exportCatalogCsvToFile(machine.files, "CATALOG", {}, dir + "/tapes.csv");
  double oursExport = seconds(start);
  if (!out.ok) {
    std::printf("export failed: %s\n", out.message.c_str());
    return 1;
  }

  // Ours, import into a new catalog.
  start = Clock::now();
  vlm::utilities::CsvPlan plan =
      vlm::utilities::planCsvImport(machine.files, dir + "/tapes.csv", "COPY", {});
  if (!plan.ok) {
    std::printf("import refused: %s %s\n", plan.refusal.c_str(),
                plan.problems.empty() ? "" : plan.problems[0].c_str());
    return 1;
  }
  vlm::dbase::DbKit kit(machine.files);
  vlm::utilities::CsvImportResult in = vlm::utilities::runCsvImport(machine.files, kit, plan);
  double oursImport = seconds(start);

  // SQLite: .import into a new table of a database on disk, then the table out as CSV.
  const std::string sql = "cd '" + dir + "' && sqlite3 ";
  double sqliteImport =
      commandSeconds(sql + "tapes.db -cmd '.mode csv' '.import tapes.csv t' > /dev/null");
  double sqliteExport =
      commandSeconds(sql +
                     "tapes.db -cmd '.mode csv' -cmd '.headers on' -cmd '.output sqlite.csv' "
                     "'select * from t' > /dev/null");
  // Python: every row read; every row written.
  const std::string py = "cd '" + dir + "' && python3 -c ";
  double pythonRead =
      commandSeconds(py +
                     "'import csv\nn = 0\nfor r in csv.reader(open(\"tapes.csv\", newline=\"\", "
                     "encoding=\"utf-8\")): n += 1\n'");
  double pythonWrite = commandSeconds(
      py +
      "'import csv\nrows = list(csv.reader(open(\"tapes.csv\", newline=\"\", "
      "encoding=\"utf-8\")))\nimport time\nt = time.time()\nw = csv.writer(open(\"py.csv\", "
      "\"w\", newline=\"\", encoding=\"utf-8\"))\nw.writerows(rows)\n"
      "open(\"py.time\", \"w\").write(str(time.time() - t))\n'");
  std::string pyTime = machine.readFile("py.time");
  if (!pyTime.empty()) pythonWrite = std::atof(pyTime.c_str());

  std::printf("%d entries, %s of CSV (%lld rows written, %d imported)\n", n,
              std::to_string(machine.readFile("tapes.csv").size()).c_str(),
              static_cast<long long>(out.rows), in.imported);
  std::printf("export (ours %.3f s):\n", oursExport);
  ratio("SQLite .mode csv select * from t", oursExport, sqliteExport, "(target <= 0.5)");
  ratio("Python csv.writer (writing alone)", oursExport, pythonWrite, "");
  std::printf("import (ours %.3f s):\n", oursImport);
  ratio("SQLite .import", oursImport, sqliteImport, "(target <= 1.0)");
  ratio("Python csv.reader (reading alone)", oursImport, pythonRead, "");
  // The imported catalog writes out the same text.
  vlm::utilities::exportCatalogCsvToFile(machine.files, "COPY", {}, dir + "/again.csv");
  std::printf("the imported catalog exports the same text: %s\n",
              machine.readFile("again.csv") == machine.readFile("tapes.csv") ? "yes" : "no");
  return 0;
}
