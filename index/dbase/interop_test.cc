// Files the kit writes are read back by independent dBase readers: the Perl XBase index
// reader, python's dbfread and GDAL's ogrinfo. A reader that is not installed skips its
// test; the CI machine installs all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "index/dbase/db_kit.h"
#include "index/dbase/dbase_test_util.h"

namespace vlm::dbase {
namespace {

using testing::KeyList;
using testing::ScratchDrive;

// Writes indexes and tables through the kit, runs an outside reader on the finished files and
// compares its printed output with a model kept in memory. Each test first looks for its reader
// and skips when it is missing. It then fills and closes the file, runs the command with its
// output sent to a file on the scratch drive, and splits that text into lines to parse. Closing
// comes before running, since the reader is a separate process that sees only what is on disk.
bool haveCommand(const std::string& command) {
  return std::system(("command -v " + command + " > /dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command and returns its standard output; *status receives the exit code.
std::string run(const std::string& command, const std::string& outFile, int* status) {
  *status = std::system((command + " > '" + outFile + "' 2>&1").c_str());
  // The error stream went into the same file, so a failing reader's message is part of the
  // returned text and shows up in the callers' assertions.
  std::ifstream in(outFile, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A closing newline adds no empty last line: "a\nb\n" gives two lines, which the row counts below
// rely on.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  std::string line;
  while (std::getline(s, line)) out.push_back(line);
  return out;
}

// Also drops a carriage return at the end of a line.
std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

std::string trim(std::string s) {
  s = rtrim(s);
  // For a text of spaces only, rtrim has already left it empty; the search then gives npos, and
  // erasing up to npos from an empty string is harmless.
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

class InteropTest : public ::testing::Test {
 protected:
  ScratchDrive drive;
  DbKit kit{drive.files()};
};

TEST_F(InteropTest, PerlReaderListsOurIndexesInTheSameOrder) {
  if (!haveCommand("index_dump")) GTEST_SKIP() << "libdbd-xbase-perl is not installed";
  // Keys added in random order, and in rising order as the rebuild adds them, which fills
  // pages to the brim.
  for (auto [keyLength, sorted] : {std::pair{2, false},
                                   {8, false},
                                   {14, false},
                                   {25, false},
                                   {32, false},
                                   {14, true},
                                   {25, true},
                                   {32, true}}) {
    SCOPED_TRACE(std::to_string(keyLength) + (sorted ? " sorted" : " random"));
    // The seed depends on the key length alone, so runs repeat, and the random and sorted cases of
    // one length insert the same keys in a different order.
    std::mt19937 rng(static_cast<unsigned>(keyLength * 31));
    std::string name = "INTER" + std::to_string(keyLength) + (sorted ? "S" : "R");
    int16_t h = 0, st = -1;
    kit.indexOpen(h, st, "D:\\" + name, 3, 0, "TITLE         ", keyLength, 0, kIndexCreate);
    ASSERT_EQ(st, 0);
    KeyList model;
    std::vector<std::string> keys;
    for (uint32_t r = 1; r <= 3000; ++r) {
      std::string k(static_cast<size_t>(keyLength), ' ');
      // One to three characters out of seven, the rest spaces. That allows at most 7 + 49 + 343 =
      // 399 different keys, so 3000 insertions produce many duplicates.
      int used = 1 + static_cast<int>(rng() % static_cast<unsigned>(std::min(keyLength, 3)));
      const char alphabet[] = "Aab(0Zz";
      for (int i = 0; i < used; ++i) k[i] = alphabet[rng() % 7];
      keys.push_back(k);
    }
    // Record numbers are handed out after the sort, by position, so equal keys get rising numbers
    // here too.
    if (sorted) std::stable_sort(keys.begin(), keys.end());
    for (uint32_t r = 1; r <= 3000; ++r) {
      const std::string& k = keys[r - 1];
      kit.indexAddKey(h, st, k, r);
      ASSERT_EQ(st, 0);
      // upper_bound puts a new entry behind the equal ones, the same place the kit gives it, so
      // the order among duplicates is compared as well.
      auto at = std::upper_bound(model.begin(), model.end(), k,
                                 [](const std::string& a, const auto& e) { return a < e.first; });
      model.insert(at, {k, r});
    }
    // Removes 700 entries picked at random, leaving 2300. Both key and record are passed, as many
    // entries share a key.
    for (int i = 0; i < 700; ++i) {
      size_t at = rng() % model.size();
      kit.indexDeleteKey(h, st, model[at].first, model[at].second);
      ASSERT_EQ(st, 0);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    }
    kit.indexClose(h, st);
    ASSERT_EQ(st, 0);
    int status = 0;
    std::string out =
        run("index_dump '" + drive.host(name + ".NDX") + "' \"\"", drive.host("dump.txt"), &status);
    ASSERT_EQ(status, 0) << out.substr(0, 500);
    KeyList read;
    for (const std::string& line : lines(out)) {
      // The record number follows the last space. Searching from the end matters because a padded
      // key contains spaces itself, and they must stay in the key to match the model.
      size_t space = line.rfind(' ');
      ASSERT_NE(space, std::string::npos) << line;
      read.emplace_back(line.substr(0, space),
                        static_cast<uint32_t>(std::stoul(line.substr(space + 1))));
    }
    EXPECT_EQ(read, model);
  }
}

struct Row {
  std::vector<std::string> values;
};

// A table with fields of several widths, the widest catalog line included.
void writeTable(DbKit& kit, const std::string& name, std::vector<Row>* rows) {
  // ASSERT_EQ works only in a function returning void, so the rows go back to the caller through
  // the pointer.
  int16_t h = 0, st = -1, n = 0;
  kit.tableOpen(h, st, name, 3, kTableCreate);
  ASSERT_EQ(st, 0);
  const std::pair<const char*, int> fields[] = {
      {"TITLE", 25}, {"NOTES", 64}, {"YEAR", 4}, {"X", 1}};
  for (const auto& [field, width] : fields) {
    kit.tableDefineField(h, st, n, field, "C", width, 0);
    ASSERT_EQ(st, 0);
  }
  kit.tableEndDefinition(h, st);
  std::mt19937 rng(5);
  for (int r = 1; r <= 40; ++r) {
    Row row;
    row.values.push_back("Title number " + std::to_string(r));
    std::string notes;
    // The limit is drawn again on each pass, so the loop ends at the first draw not above i. The
    // text has at most 63 characters and fits NOTES.
    for (int i = 0; i < static_cast<int>(rng() % 64); ++i)
      notes.push_back("abc XYZ-.,;"[rng() % 11]);
    // Trailing spaces cannot be told from the field's padding, so they are left out of the
    // expected value, and a text of nothing but spaces becomes "n".
    row.values.push_back(rtrim(notes).empty() ? "n" : rtrim(notes));
    row.values.push_back(std::to_string(1900 + r));
    row.values.push_back(r % 2 ? "Y" : "N");
    // Only the deletion flag is set at first; the puts below add the four fields.
    std::string buffer(" ");
    for (int f = 0; f < 4; ++f) {
      kit.tablePutField(h, st, f + 1, "", row.values[f], buffer);
      ASSERT_EQ(st, 0);
    }
    kit.tableWriteRecord(h, st, r, buffer);
    ASSERT_EQ(st, 0);
    rows->push_back(row);
  }
  kit.tableClose(h, st, 1);
  ASSERT_EQ(st, 0);
}

TEST_F(InteropTest, DbfreadReadsOurTables) {
  // The interpreter can be present without the module, so the import is tried too, with the same
  // full path that runs the script later.
  if (!haveCommand("/usr/bin/python3") ||
      std::system("/usr/bin/python3 -c 'import dbfread' > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3-dbfread is not installed";
  }
  std::vector<Row> rows;
  writeTable(kit, "D:\\PYREAD", &rows);
  // The temporary stream is destroyed at the end of this statement, which writes the script out
  // before it is run. The script prints one line describing the fields, then one line per record.
  std::ofstream(drive.host("read.py"))
      << "import sys, dbfread\n"
         "t = dbfread.DBF(sys.argv[1], encoding='cp437')\n"
         "print('|'.join('%s:%s:%d' % (f.name, f.type, f.length) for f in t.fields))\n"
         "for r in t:\n"
         "    print('|'.join(r[f.name] for f in t.fields))\n";
  int status = 0;
  std::string out =
      run("/usr/bin/python3 '" + drive.host("read.py") + "' '" + drive.host("PYREAD.DBF") + "'",
          drive.host("py.txt"), &status);
  ASSERT_EQ(status, 0) << out;
  std::vector<std::string> got = lines(out);
  // One line more than there are rows, for the field descriptions. ASSERT_EQ stops here on a
  // mismatch, before got[i + 1] could run past the end.
  ASSERT_EQ(got.size(), rows.size() + 1);
  EXPECT_EQ(got[0], "TITLE:C:25|NOTES:C:64|YEAR:C:4|X:C:1");
  for (size_t i = 0; i < rows.size(); ++i) {
    std::string want;
    for (size_t f = 0; f < rows[i].values.size(); ++f) {
      // "|" occurs in none of the generated values, so the joined line shows clearly where each
      // field ends.
      want += (f ? "|" : "") + rows[i].values[f];
    }
    EXPECT_EQ(got[i + 1], want) << "record " << i + 1;
  }
}

TEST_F(InteropTest, OgrinfoReadsOurTables) {
  if (!haveCommand("ogrinfo")) GTEST_SKIP() << "gdal-bin is not installed";
  std::vector<Row> rows;
  writeTable(kit, "D:\\OGREAD", &rows);
  int status = 0;
  std::string out =
      run("ogrinfo -ro -al -q '" + drive.host("OGREAD.DBF") + "'", drive.host("ogr.txt"), &status);
  ASSERT_EQ(status, 0) << out;
  std::vector<std::map<std::string, std::string>> features;
  const char* names[] = {"TITLE", "NOTES", "YEAR", "X"};
  for (const std::string& line : lines(out)) {
    // A line beginning with OGRFeature opens a new record; the field lines after it go into the
    // last one opened.
    if (line.rfind("OGRFeature", 0) == 0) {
      features.emplace_back();
      continue;
    }
    size_t eq = line.find(" = ");
    size_t paren = line.find(" (");
    // Skips whatever comes before the first record and lines lacking either mark. A field line
    // looks like "  YEAR (String) = 1901": the name ends at " (" and the value starts 3 characters
    // after the position of " = ".
    if (features.empty() || eq == std::string::npos || paren == std::string::npos) continue;
    std::string field = line.substr(0, paren);
    field.erase(0, field.find_first_not_of(' '));
    features.back()[field] = line.substr(eq + 3);
  }
  // The counts must agree before features[i] is indexed below.
  ASSERT_EQ(features.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t f = 0; f < 4; ++f) {
      // ogrinfo shows texts without their leading and trailing spaces.
      EXPECT_EQ(trim(features[i][names[f]]), trim(rows[i].values[f])) << i << " " << names[f];
    }
  }
}

}  // namespace
}  // namespace vlm::dbase
