// VLMCSV as a user runs it: the commands of the manual on the sample catalog, files other
// programs write and read (Python's csv module, LibreOffice where it is installed), and
// the inputs it must refuse without touching the catalog.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/files/catalog_file_names.h"
#include "catalog/files/memo_file.h"
#include "catalog/files/open_catalog.h"
#include "frame/text/text_trim.h"
#include "index/dbase/db_kit.h"
#include "index/index_names.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/catalog_builder.h"
#include "utilities/csv_export.h"
#include "utilities/csv_import.h"

namespace vlm::utilities {
namespace {

// The tests run the built program itself through the shell, so option parsing, messages and exit
// statuses are checked along with the import and export code. The build must supply both folder
// macros.
const std::string kVlmcsv = std::string(VLM_BIN_DIR) + "/VLMCSV";
const std::string kSupport = std::string(VLM_SOURCE_ROOT) + "/support/";

// What one run of the program left behind. The status starts at -1, which no test expects, so a
// run that never reported one cannot pass for a success.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class CsvTransferTest : public testing::Test {
 protected:
  // Runs VLMCSV in the machine's folder with the arguments as a shell would pass them.
  Outcome vlmcsv(const std::string& args) {
    Outcome r;
    // The arguments go in unquoted, so the shell splits them and takes off their quotes: --map
    // 'who=name, 1=CODE' reaches the program as two arguments. Both output files are overwritten
    // by the next run, so they are read back before returning.
    std::string cmd =
        "cd '" + m.folder() + "' && '" + kVlmcsv + "' " + args + " >out.txt 2>err.txt";
    int s = std::system(cmd.c_str());
    // std::system gives a wait status, not the exit code, so it has to be unpacked before it can
    // be compared with 0, 1 or 2.
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    r.out = m.readFile("out.txt");
    r.err = m.readFile("err.txt");
    return r;
  }
  // Runs a Python program in the machine's folder; false when Python is not there.
  bool python(const std::string& program) {
    // A failed assert ends Python with a non-zero status, so false also means that the program's
    // own checks did not hold. Its message goes to the test's error output.
    m.writeFile("prog.py", program);
    std::string cmd = "cd '" + m.folder() + "' && python3 prog.py";
    return std::system(cmd.c_str()) == 0;
  }
  void copySample() {
    // The index of the first line comes along so that an import into the copy has an existing
    // index to make anew. Imports change only these copies, never the files in the support folder.
    for (const char* f : {"CATALOG.SET", "CATALOG.DAT", "CATALOG.MEM", "CATALO01.NDX"}) {
      std::ifstream in(kSupport + f, std::ios::binary);
      m.writeFile(f, std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }
  // Each entry of a catalog as one text: status, the texts of its lines by title and its
  // memo.
  std::vector<std::string> entriesOf(const std::string& catalog) {
    CatalogFileNames names = catalogFileNames(catalog);
    OpenCatalog open;
    CatalogDescription c;
    // The description gives the entry count and the titles, while the open catalog is kept to read
    // the entries one by one.
    readCatalog(open, m.files, names.formatFileName, names.dataFileName, c);
    MemoFile memo;
    // A catalog may have no memo file; its entries are then given without any memo part.
    if (m.fileExists(names.memoFileName)) memo.open(m.path(names.memoFileName));
    std::vector<std::string> out;
    // Entries are numbered from 1, so entry n ends up at index n - 1 of the result.
    for (int32_t n = 1; n <= c.entryCount; ++n) {
      Entry e = open.readEntry(n);
      // In the expected texts 2 is an active entry and 9 a deleted one.
      std::string text = std::to_string(e.statusCode());
      // Only the lines that csvLines picks appear: the untitled middle line of SMALL, for one, is
      // missing from the expected texts further down.
      for (int line : csvLines(c)) {
        text += "|" + trimRight(c.lineTitle[static_cast<size_t>(line)]) + "=" +
                trimRight(e.line[static_cast<size_t>(line)]);
      }
      if (e.memo > 0 && memo.isOpen()) {
        // Memo lines count from 1. Empty ones add their slash too, so a memo of two lines ends in
        // a run of slashes, one for each unused line.
        MemoLines lines = memo.read(e.memo);
        for (int k = 1; k <= kMemoLines; ++k)
          text += "/" + trimRight(lines[static_cast<size_t>(k)]);
      }
      out.push_back(text);
    }
    return out;
  }
  std::string catalogBytes(const std::string& catalog) {
    CatalogFileNames names = catalogFileNames(catalog);
    std::string all;
    // The word for a missing file keeps it apart from an empty one, so a refused import that makes
    // a memo file is noticed as well. Index files are not compared.
    for (const std::string& f : {names.formatFileName, names.dataFileName, names.memoFileName}) {
      all += m.fileExists(f) ? m.readFile(f) : "(none)";
    }
    return all;
  }

  // GoogleTest builds a new fixture, and with it a new platform, for every test. The test and the
  // program it runs share nothing but the files in this platform's folder.
  platform::HeadlessPlatform m;
};

TEST_F(CsvTransferTest, TheSampleCatalogComesBackWithTheSameEntries) {
  copySample();
  Outcome out = vlmcsv("export CATALOG tapes.csv --memo --deleted");
  ASSERT_EQ(out.status, 0) << out.err;
  Outcome in = vlmcsv("import tapes.csv COPY");
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(in.out, "Imported 40 entries into COPY (a new catalog).\n");
  EXPECT_EQ(entriesOf("COPY"), entriesOf("CATALOG"));
  // And it writes out as the sample does.
  ASSERT_EQ(vlmcsv("export COPY again.csv --memo --deleted").status, 0);
  // Comparing the bytes is stricter than entriesOf, which trims trailing blanks: quoting, column
  // order and line ends must agree too.
  EXPECT_EQ(m.readFile("again.csv"), m.readFile("tapes.csv"));
}

TEST_F(CsvTransferTest, ItsIndexesAreMadeAnewAfterAnImportIntoIt) {
  copySample();
  // The columns stand in the other order than the catalog's lines, in other letter case and with a
  // blank behind "year", so the test fails if columns are matched by position or by exact text.
  m.writeFile("more.csv", "year , Title\r\n2001,Zebra Crossing\r\n2002,Aardvark Lane\r\n");
  Outcome in = vlmcsv("import more.csv CATALOG");
  ASSERT_EQ(in.status, 0) << in.err;
  std::vector<std::string> e = entriesOf("CATALOG");
  // The sample's 40 entries and the 2 new ones.
  ASSERT_EQ(e.size(), 42u);
  // Index 40 is entry 41, the first one appended. The 41 characters end just inside the title
  // after GENRE, which shows that a line no column feeds stays empty without tying the test to the
  // remaining titles.
  EXPECT_EQ(e[40].substr(0, 41), "2|TITLE=Zebra Crossing|YEAR=2001|GENRE=|R");
  // The title line's index holds every entry, the new ones included.
  dbase::DbKit kit(m.files);
  int16_t h = 0, s = 0;
  std::string title;
  int16_t keyLength = 0;
  kit.indexOpen(h, s, indexFileName("CATALOG", 1), 3, 0, title, keyLength, 0,
                dbase::kIndexOpenExisting);
  ASSERT_EQ(s, 0);
  std::string key;
  double record = 0;
  int keys = 0;
  bool sawNew = false;
  // The walk ends at the first non-zero status, be it the end of the index or an error. An early
  // stop shows in the key count, which must reach 42.
  for (kit.indexMove(h, s, key, record, dbase::kMoveFirst); s == 0;
       kit.indexMove(h, s, key, record, dbase::kMoveNext)) {
    ++keys;
    // Entry 42 is the second imported row. Only the start of the key is compared, so whatever
    // follows the title in it does not matter.
    if (record == 42) sawNew = key.rfind("Aardvark Lane", 0) == 0;
  }
  kit.indexClose(h, s);
  EXPECT_EQ(keys, 42);
  EXPECT_TRUE(sawNew);
}

TEST_F(CsvTransferTest, PythonReadsWhatIsWritten) {
  copySample();
  ASSERT_EQ(vlmcsv("export CATALOG tapes.csv --memo --number").status, 0);
  // This export has neither number nor memo column, so the program below drops the first and last
  // field of each comma-separated row before comparing the two.
  ASSERT_EQ(vlmcsv("export CATALOG tapes.tsv --tab").status, 0);
  // Every row as long as the header, the memo's lines and a quoted comma intact.
  ASSERT_TRUE(python(R"(
import csv, sys
rows = list(csv.reader(open('tapes.csv', newline='', encoding='utf-8')))
assert rows[0][:3] == ['number', 'TITLE', 'YEAR'] and rows[0][-1] == 'memo', rows[0]
assert len(rows) == 41 and all(len(r) == len(rows[0]) for r in rows)
assert rows[1][0] == '1' and rows[1][9] == 'Ward Pellman, Ruth Adair', rows[1]
memo = rows[1][-1].split('\n')
assert len(memo) == 4 and memo[2] == '' and memo[0].startswith('Bought at the church fair'), memo
tabs = list(csv.reader(open('tapes.tsv', newline='', encoding='utf-8'), delimiter='\t'))
assert [r[1:-1] for r in rows] == tabs, 'the tab-separated rows differ'

)")) << "python3 could not read the export";
}

TEST_F(CsvTransferTest, LibreOfficeOpensWhatIsWritten) {
  // Without the program the test is skipped, not failed, so the suite still passes on machines
  // that lack it.
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  }
  copySample();
  ASSERT_EQ(vlmcsv("export CATALOG tapes.csv --memo").status, 0);
  // Through a spreadsheet file and back to CSV (UTF-8, comma, quote), then read by Python.
  std::string cmd =
      "cd '" + m.folder() + "' && HOME='" + m.folder() +
      "' soffice --headless --convert-to ods tapes.csv >/dev/null 2>&1 && mkdir -p back && "
      "HOME='" +
      m.folder() +
      "' soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' "
      "--outdir back tapes.ods >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Line ends inside fields are brought to one form first, because only the texts have to survive
  // the trip through the spreadsheet.
  ASSERT_TRUE(python(R"(
import csv
a = list(csv.reader(open('tapes.csv', newline='', encoding='utf-8')))
b = list(csv.reader(open('back/tapes.csv', newline='', encoding='utf-8')))
norm = lambda rows: [[f.replace('\r\n', '\n') for f in r] for r in rows]
assert norm(a) == norm(b), [x for x in zip(norm(a), norm(b)) if x[0] != x[1]][:2]
)"));
}

TEST_F(CsvTransferTest, FilesWrittenByPythonImportRight) {
  // Quotes, commas and line ends in fields, accents, a byte order mark, both line ends.
  ASSERT_TRUE(python(R"(
import csv
rows = [['Title', 'Maker', 'memo'],
        ['Say "Cheese"', 'Café Noël, Zürich', 'first line\nsecond line'],
        ['Plain', 'Ñandú', '']]
for name, end in (('crlf.csv', '\r\n'), ('lf.csv', '\n')):
    with open(name, 'w', newline='', encoding='utf-8-sig') as f:
        csv.writer(f, lineterminator=end).writerows(rows)
)"));
  for (const char* file : {"crlf.csv", "lf.csv"}) {
    // Each file goes into a new catalog of its own, so both must give the same entries and line
    // lengths whatever their line ends.
    std::string catalog = file[0] == 'c' ? "CRLF" : "LF";
    Outcome in = vlmcsv(std::string("import ") + file + " " + catalog);
    ASSERT_EQ(in.status, 0) << file << in.err;
    std::vector<std::string> e = entriesOf(catalog);
    ASSERT_EQ(e.size(), 2u) << file;
    // The accented letters are expected as code page 437 bytes: \x82 is é, \x89 is ë and \x81 is
    // ü. A byte order mark taken for text would spoil the first title.
    EXPECT_EQ(e[0],
              "2|Title=Say \"Cheese\"|Maker=Caf\x82 No\x89l, Z\x81rich/first line/second line"
              "//////////////////")
        << file;
    // The literal is split because the "a" of "and" would otherwise be read as a further hex digit
    // of \xA5.
    EXPECT_EQ(e[1],
              "2|Title=Plain|Maker=\xA5"
              "and\xA3")
        << file;
    // The lines are as long as their longest field.
    CatalogSide side = readCatalogSide(m.files, catalog);
    // Say "Cheese" has 12 characters with its quotes. The maker's 17 are characters too, not the
    // 20 bytes they take in UTF-8. The memo column makes no line, hence length 0 for the third.
    EXPECT_EQ(side.length[1], 12);
    EXPECT_EQ(side.length[2], 17);
    EXPECT_EQ(side.length[3], 0);
  }
}

TEST_F(CsvTransferTest, BadInputsAreRefusedAndLeaveTheCatalogAlone) {
  copySample();
  // A new catalog takes any column.
  const char* kUnmatched = "a column no line is titled like";
  // Taken once before all cases, so damage done by any of them shows from that case on.
  const std::string before = catalogBytes("CATALOG");
  struct Case {
    const char* name;
    // A std::string and not a plain pointer, since the binary case holds NUL bytes that would end
    // a C string early.
    std::string bytes;
    const char* args;
    // 1 is a file or map that does not fit the catalog, 2 a mistake in the command line itself.
    int status;
    const char* message;
  } cases[] = {
      {"unbalanced quote", "TITLE,YEAR\r\n\"Open,1999\r\nNext,2000\r\n", "", 1,
       "row 2, column 1: the quote that opens this field is never closed"},
      {"quote inside a field", "TITLE,YEAR\r\nSay \"hi\",1999\r\n", "", 1,
       "row 2, column 1: a quote inside a field that does not begin with one"},
      {"more columns than titles", "TITLE,YEAR\r\nA,1999\r\nB,2000,extra\r\n", "", 1,
       "row 3: 3 fields, the header has 2"},
      {"a 200-character field", "TITLE\r\n" + std::string(200, 'x') + "\r\n", "", 1,
       "row 2, column 1 (TITLE): 200 characters, the line holds 30"},
      {"characters outside code page 437",
       "TITLE\r\nPrice \xE2\x82\xAC"
       "5\r\n",
       "", 1, "row 2, column 1 (TITLE): \"\xE2\x82\xAC\" has no form in code page 437"},
      {"not UTF-8", "TITLE\r\nCaf\xE9\r\n", "", 1, "row 2, column 1 (TITLE): not UTF-8 text"},
      {"an empty file", "", "", 1, "The file is empty."},
      {"a header only", "TITLE,YEAR\r\n", "", 1, "The file holds a header but no rows."},
      {"a binary file", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "", 1,
       "The file is not text: it holds bytes of value 0 (NUL)."},
      {kUnmatched, "TITLE,Stars\r\nA,5\r\n", "", 1,
       "No line of CATALOG is titled like column 2 (Stars): give the lines with --map."},
      {"a map naming no column", "TITLE\r\nA\r\n", "--map 'Name=TITLE'", 1,
       "The map names a column \"Name\" the file does not have."},
      {"a map naming no line", "TITLE\r\nA\r\n", "--map 'TITLE=NAME'", 1,
       "The map names a line \"NAME\" that CATALOG does not have"},
      {"no column for a line", "memo,number\r\nx,1\r\n", "", 1,
       "No column of the file goes to a line."},
      {"a map without =", "TITLE\r\nA\r\n", "--map TITLE", 2, "is not of the form"},
      {"an unknown on-error", "TITLE\r\nA\r\n", "--on-error ignore", 2,
       "--on-error takes cut, skip or stop"},
      {"an unknown option", "TITLE\r\nA\r\n", "--sorted", 2, "belong to export"},
  };
  for (const Case& c : cases) {
    m.writeFile("in.csv", c.bytes);
    Outcome r = vlmcsv(std::string("import in.csv CATALOG ") + c.args);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    // EXPECT_TRUE on the comparison keeps a failure from printing whole binary files, as EXPECT_EQ
    // would.
    EXPECT_TRUE(catalogBytes("CATALOG") == before) << c.name;
    // Into a new catalog: nothing is made.
    if (c.status == 1 && std::string(c.args).empty() && std::string(c.name) != kUnmatched) {
      // No case may make FRESH, so the name serves for all of them. The 200-character field is
      // refused here too, because a new line is made at most 64 long.
      vlmcsv("import in.csv FRESH");
      EXPECT_FALSE(m.fileExists("FRESH.DAT")) << c.name;
      EXPECT_FALSE(m.fileExists("FRESH.SET")) << c.name;
    }
  }
}

TEST_F(CsvTransferTest, OnErrorCutsFieldsOrSkipsTheirRows) {
  copySample();
  CatalogShape shape = catalogShape({{"NAME", 2, 5}, {"CODE", 2, 3}});
  writeCatalog(m.files, "SMALL", shape);
  // Row 2 has a name of 11 characters for a line of 5, row 3 a character code page 437 lacks, and
  // row 4 is good.
  m.writeFile("in.csv", "NAME,CODE\r\nlonger name,1\r\nok,\xE2\x82\xAC\r\nfine,2\r\n");
  Outcome stop = vlmcsv("import in.csv SMALL");
  EXPECT_EQ(stop.status, 1);
  EXPECT_NE(stop.err.find("2 problems in in.csv"), std::string::npos) << stop.err;
  Outcome skip = vlmcsv("import in.csv SMALL --on-error skip");
  ASSERT_EQ(skip.status, 0) << skip.err;
  EXPECT_EQ(skip.out, "Imported 1 entries into SMALL; 2 rows skipped.\n");
  EXPECT_EQ(entriesOf("SMALL"), (std::vector<std::string>{"2|NAME=fine|CODE=2"}));
  // The equals sign is used here and a blank in the run before, so both spellings of the option
  // are covered.
  Outcome cut = vlmcsv("import in.csv SMALL --on-error=cut");
  ASSERT_EQ(cut.status, 0) << cut.err;
  // Cutting succeeds with status 0, yet the fields that were cut are still reported on the error
  // output.
  EXPECT_NE(cut.err.find("row 2, column 1 (NAME): 11 characters, the line holds 5"),
            std::string::npos)
      << cut.err;
  // The first entry is from the skipping run, the other three from the cutting one, appended
  // behind it. The stopped run added nothing.
  EXPECT_EQ(entriesOf("SMALL"),
            (std::vector<std::string>{"2|NAME=fine|CODE=2", "2|NAME=longe|CODE=1",
                                      "2|NAME=ok|CODE=?", "2|NAME=fine|CODE=2"}));
}

TEST_F(CsvTransferTest, WithoutAHeaderOrWithAMapTheColumnsFeedTheLinesChosen) {
  CatalogShape shape = catalogShape({{"NAME", 2, 10}, {"", 2, 5}, {"CODE", 2, 3}});
  writeCatalog(m.files, "SMALL", shape);
  m.writeFile("rows.csv", "Anna,7\r\n");
  // The second column must reach CODE, the third line, because the untitled line between is passed
  // over.
  ASSERT_EQ(vlmcsv("import rows.csv SMALL --no-header").status, 0);
  m.writeFile("cols.csv", "id,who,extra\r\n9,Bert,zzz\r\n");
  // The map names one column by its header and one by its number, gives a title in small letters
  // and has a blank after the comma. Column "extra" is left out and must not be imported.
  Outcome r = vlmcsv("import cols.csv SMALL --map 'who=name, 1=CODE'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(entriesOf("SMALL"),
            (std::vector<std::string>{"2|NAME=Anna|CODE=7", "2|NAME=Bert|CODE=9"}));
}

TEST_F(CsvTransferTest, SortedFollowsTheChainAndDeletedEntriesComeWithTheirMark) {
  CatalogShape shape = catalogShape({{"NAME", 2, 10}, {"NOT SHOWN", 0, 5}, {"YEAR", 4, 4}},
                                    {entryOf({"Cyd", "x", "1990"}), entryOf({"Abe", "x", "1980"}),
                                     entryOf({"Bea", "x", "1985"}, kStatusDeleted)});
  // The chain: 2, 3, 1.
  shape.entries[1].next = 3;
  shape.entries[2].next = 1;
  shape.entries[0].next = 1;
  shape.chainOn = true;
  shape.chainFirst = 2;
  shape.chainLast = 1;
  writeCatalog(m.files, "CHAIN", shape);
  Outcome plain = vlmcsv("export CHAIN");
  EXPECT_EQ(plain.status, 0) << plain.err;
  // With no file name the export goes to standard output. It follows entry order, leaves out the
  // deleted Bea and has no column for NOT SHOWN.
  EXPECT_EQ(plain.out, "NAME,YEAR\r\nCyd,1990\r\nAbe,1980\r\n");
  Outcome sorted = vlmcsv("export CHAIN --sorted --deleted --number --tab");
  // The number column gives the entry's own number, not its place in the output, so the chain's
  // order reads 2, 3, 1.
  EXPECT_EQ(sorted.out,
            "number\tNAME\tYEAR\tdeleted\r\n2\tAbe\t1980\tno\r\n3\tBea\t1985\tyes\r\n"
            "1\tCyd\t1990\tno\r\n");
  // Imported again, the deleted entry stays deleted.
  m.writeFile("back.csv", sorted.out);
  ASSERT_EQ(vlmcsv("import back.csv AGAIN --tab").status, 0);
  // The rows become entries 1 to 3 in file order; the numbers 2, 3 and 1 in the file have no
  // effect.
  EXPECT_EQ(entriesOf("AGAIN"),
            (std::vector<std::string>{"2|NAME=Abe|YEAR=1980", "9|NAME=Bea|YEAR=1985",
                                      "2|NAME=Cyd|YEAR=1990"}));
}

TEST_F(CsvTransferTest, TheCommandLineIsChecked) {
  struct Case {
    const char* args;
    int status;
    const char* message;
  } cases[] = {
      {"", 2, "say export or import"},
      {"copy A B", 2, "unknown command copy"},
      {"export", 2, "export takes a catalog"},
      {"import only.csv", 2, "import takes a file and a catalog"},
      {"export NOSUCH", 1, "There is no catalog NOSUCH"},
      {"import nosuch.csv CATALOG", 1, "nosuch.csv: The file can't be read."},
  };
  // Nothing is copied into the folder for this test, so the missing file is what gets reported
  // even though CATALOG does not exist either.
  for (const Case& c : cases) {
    Outcome r = vlmcsv(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
  }
  // Help that was asked for is a success and goes to standard output, unlike the messages above.
  Outcome help = vlmcsv("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("VLMCSV export CATALOG [FILE.csv]"), std::string::npos);
}

}  // namespace
}  // namespace vlm::utilities
