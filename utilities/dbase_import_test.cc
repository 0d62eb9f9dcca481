/*
 * Runs the table import end to end through runCatalogUtility on a test rig and checks what it
 * leaves: the .SET and .DAT files, the text on the screen and whether the run had to stop for a
 * key. A test first puts a table in the rig's folder, from a fixture, the kit's own writer,
 * ogr2ogr or literal bytes. It then queues the keystrokes and only after that calls import(),
 * which uses them up. Files and screen outlive a run, so a second import in the same test meets
 * the catalogs of the first.
 */
#include "utilities/dbase_import.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "catalog/files/open_catalog.h"
#include "frame/startup.h"
#include "frame/state/next.h"
#include "tests/support/entries_read_back.h"
#include "utilities/catalog_utility.h"
#include "utilities/maintenance_test_rig.h"

namespace vlm::utilities {
namespace {

using testing::kEnterKey;
using testing::kEscKey;
using testing::kF6Key;

// Ends in a slash because copyIn appends the fixture's bare name.
const std::string kThirdParty = std::string(VLM_SOURCE_ROOT) + "/tests/data/third_party/dbase/";

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, which callers must check for, as copyIn does.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ImportTest : public testing::MaintenanceRig {
 protected:
  // Stores the fixture under the name `as`, so one fixture can serve under several table names. A
  // failed ASSERT here ends only this helper, not the test that called it.
  void copyIn(const std::string& fixture, const std::string& as) {
    std::string bytes = fileBytes(kThirdParty + fixture);
    ASSERT_FALSE(bytes.empty()) << fixture;
    rig.writeFile(as, bytes);
  }
  // Types the table's name at the typed entry (ESC leaves the pick list).
  void chooseTable(const std::string& name) { rig.console.key(kEscKey).type(name).key(kEnterKey); }
  // All keys must be queued beforehand. When the run wants a key and none is left, stoppedWaiting
  // becomes true, which is how the tests tell a message that waits from a run that went through.
  Next import() {
    return run([](App& a) { return runCatalogUtility(a, kImportDbase); });
  }

  // A table the test writes: fields F01.. of the given widths, the records given.
  void writeTable(const std::string& name, const std::vector<int>& widths,
                  const std::vector<std::vector<std::string>>& records) {
    dbase::DbKit kit(app.platform.files);
    int16_t h = 0, s = 0, number = 0;
    kit.tableOpen(h, s, name, 3, dbase::kTableCreate);
    ASSERT_EQ(s, 0);
    for (size_t i = 0; i < widths.size(); ++i) {
      // Pads to two digits: i = 8 gives F09, i = 9 gives F10.
      std::string field = (i + 1 < 10 ? "F0" : "F") + std::to_string(i + 1);
      kit.tableDefineField(h, s, number, field, "C", widths[i], 0);
      ASSERT_EQ(s, 0);
    }
    kit.tableEndDefinition(h, s);
    ASSERT_EQ(s, 0);
    for (size_t r = 0; r < records.size(); ++r) {
      // A new buffer for each record, so no field text carries over from the record before.
      std::string buffer;
      for (size_t i = 0; i < records[r].size(); ++i) {
        kit.tablePutField(h, s, static_cast<int>(i + 1), "", records[r][i], buffer);
      }
      // Record numbers start at 1, so records[0] is written as record 1.
      kit.tableWriteRecord(h, s, static_cast<double>(r + 1), buffer);
      ASSERT_EQ(s, 0);
    }
    kit.tableClose(h, s, 1);
  }

  // The format file of an imported catalog: the field names, then blank titles.
  static std::string importedFormat(const std::vector<std::string>& names) {
    CatalogShape shape;
    shape.formatRecordCount = kLineCount;
    for (size_t i = 0; i < kLineCount; ++i) {
      shape.lines[i + 1] = {i < names.size() ? names[i] : "", 2};
    }
    return formatFileBytes(shape);
  }
  static std::array<int, kLineCount + 1> lengths(std::initializer_list<int> l) {
    std::array<int, kLineCount + 1> a{};
    int n = 1;
    for (int v : l) a[static_cast<size_t>(n++)] = v;
    return a;
  }
};

TEST_F(ImportTest, MixedFieldTypesArriveAsTheirStoredText) {
  copyIn("MIXED.DBF", "MIXED.DBF");
  chooseTable("MIXED");
  rig.console.key(kF6Key);
  EXPECT_EQ(import(), Next::kReload);
  EXPECT_FALSE(stoppedWaiting);
  EXPECT_EQ(rig.readFile("MIXED.SET"),
            importedFormat({"TITLE", "YEAR", "PRICE", "BOUGHT", "LENT"}));
  // Values keep the width and alignment they have in the table: numbers stay right-aligned in 7
  // characters, dates stay eight digits, an empty date stays eight spaces and an unset logical
  // stays "?".
  const char* rows[][5] = {{"Casablanca", "1942", "   9.99", "19870315", "T"},
                           {"Metropolis", "1927", "  24.50", "20011201", "F"},
                           {"Deleted Tape", "1980", "   1.00", "19900102", "T"},
                           {"Brazil", "1985", "  -3.25", "        ", "?"},
                           {"Zulu", "1964", "   0.00", "19991231", "F"}};
  // Lines 6 to 21 have length 0.
  CatalogShape want = catalogShape({{"", 0, 25}, {"", 0, 4}, {"", 0, 7}, {"", 0, 8}, {"", 0, 1}});
  for (auto& row : rows) {  // every record active, the deleted third one too
    want.entries.push_back(entryOf({row[0], row[1], row[2], row[3], row[4]}));
  }
  // Compares the whole file byte for byte, so count, lengths, links and padding must all match,
  // not just the texts.
  EXPECT_EQ(rig.readFile("MIXED.DAT"), entriesFileBytes(want));
  EXPECT_FALSE(rig.fileExists("MIXED.DA$"));

  EXPECT_EQ(text(1, 2, 26), "Importing From - MIXED.DBF");
  EXPECT_EQ(text(1, 46, 16), "Creating - MIXED");
  EXPECT_EQ(text(3, 1, 40), "A  TITLE             25-----------------");
  // Field A stands on row 3, so the sixth line, F, is on row 8. The table has five fields, which
  // leaves F without a title and with length 0.
  EXPECT_EQ(text(8, 1, 22), "F                    0");
  EXPECT_EQ(text(24, 10, 17), "        5 entries");
}

// Tables marked with another code page, written by GDAL's ogr2ogr from UTF-8 text (each
// text one the marked code page holds), come in as code page 437; what code page 437 has
// no form for comes in as "?", and the status row says how many, with the beep when on.
TEST_F(ImportTest, TextsMarkedWithAnotherCodePageArriveInCodePage437) {
  // A missing tool fails the test instead of skipping it, so the conversion cannot go untested
  // unnoticed.
  if (std::system("command -v ogr2ogr >/dev/null 2>&1") != 0) {
    FAIL() << "gdal-bin is missing (tools/install-deps.sh installs it)";
  }
  // Some literals below are split after a hex escape because the next letter is itself a hex
  // digit: "\xA1a" in one piece would be read as a single, longer escape.
  struct Case {
    const char* encoding;  // ogr2ogr's name of the language driver it writes
    int driver;
    const char* author;  // UTF-8
    const char* title;
    const char* authorIn;  // code page 437
    const char* titleIn;
    // Characters that become "?", counted over both fields. For LDID/100 one is lost in the author
    // and two in the title, which makes 3; the accented a and o have code page 437 forms and are
    // kept.
    int lost;
  } cases[] = {
      {"LDID/3", 0x03, "Garc\u00eda M\u00e1rquez", "Stra\u00dfe 5\u20ac",
       "Garc\xA1"
       "a M\xA0rquez",
       "Stra\xE1"
       "e 5?",
       1},
      {"LDID/87", 0x57, "M\u00fcller", "Cien a\u00f1os", "M\x81ller", "Cien a\xA4os", 0},
      {"LDID/2", 0x02,
       "\u00d1"
       "and\u00fa",
       "\u00d8rsted",
       "\xA5"
       "and\xA3",
       "?rsted", 1},
      {"LDID/100", 0x64, "Dvo\u0159\u00e1k", "\u0141\u00f3d\u017a", "Dvo?\xA0k",
       "?\xA2"
       "d?",
       3},
      {"LDID/200", 0xC8, "Dvo\u0159\u00e1k", "Ok", "Dvo?\xA0k", "Ok", 1},
      {"LDID/38", 0x26, "\u0427\u0435\u0445\u043e\u0432", "Ok", "?????", "Ok", 5},
  };
  char letter = 'A';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    // A new name for each case, BOOKSA, BOOKSB and so on: a repeated name would meet the catalog
    // of the case before and stop at the name warning.
    std::string table = std::string("BOOKS") + letter++;
    // The process number keeps test processes running at the same time out of each other's folder.
    std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("vlm-import-" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before ogr2ogr reads it.
    std::ofstream(work / "b.csv") << "AUTHOR,TITLE\n" << c.author << "," << c.title << "\n";
    std::string command = "ogr2ogr -f 'ESRI Shapefile' -lco ENCODING=" + std::string(c.encoding) +
                          " '" + (work / "out").string() + "' '" + (work / "b.csv").string() +
                          "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::string bytes = fileBytes((work / "out" / "b.dbf").string());
    std::filesystem::remove_all(work);
    ASSERT_GE(bytes.size(), 32u);
    // Byte 29 of a dBase header names the language driver. Checking it first makes sure the import
    // is tested against the code page the case claims; the size check above keeps the index in
    // range.
    ASSERT_EQ(static_cast<unsigned char>(bytes[29]), c.driver);
    rig.writeFile(table + ".DBF", bytes);

    app.state.beepOn = 1;
    // The rig's count runs on through all cases, so only the difference from here matters.
    int beepsBefore = rig.console.beeps;
    chooseTable(table);
    rig.console.key(kF6Key);
    // A case that lost characters leaves this true, so it is cleared before the next run.
    stoppedWaiting = false;
    import();
    // The word on the status row waits for a key; a clean import returns at once.
    EXPECT_EQ(stoppedWaiting, c.lost > 0) << rig.console.screenDump();
    auto back = readEntries(rig.readFile(table + ".DAT"));
    ASSERT_EQ(back.count, 1);
    EXPECT_EQ(back.entries[0].line[1], fitText(c.authorIn, 64));
    EXPECT_EQ(back.entries[0].line[2], fitText(c.titleIn, 64));
    // The message counts characters for the whole table, not per field, and has its own wording
    // for exactly one.
    if (c.lost > 0) {
      std::string word = " " + std::to_string(c.lost) +
                         (c.lost == 1 ? " character has" : " characters have") +
                         " no code page 437 form: imported as ?.";
      EXPECT_EQ(text(25, 1, static_cast<int>(word.size())), word);
      EXPECT_EQ(rig.console.beeps, beepsBefore + 1);
    } else {
      EXPECT_EQ(rig.console.beeps, beepsBefore);
    }
  }
}

// A table this kit wrote is marked as code page 437 and comes back byte for byte.
TEST_F(ImportTest, ATableMarkedCodePage437ComesInAsStored) {
  writeTable("OURS", {12},
             {{"Garc\xA1"
               "a \x82\x15"}});
  ASSERT_EQ(static_cast<unsigned char>(rig.readFile("OURS.DBF")[29]), 0x01);
  chooseTable("OURS");
  rig.console.key(kF6Key);
  import();
  EXPECT_FALSE(stoppedWaiting);
  auto back = readEntries(rig.readFile("OURS.DAT"));
  ASSERT_EQ(back.count, 1);
  // Nine stored bytes and three spaces fill the 12 character field. The control byte 0x15 must
  // come through unchanged as well.
  EXPECT_EQ(back.entries[0].line[1],
            "Garc\xA1"
            "a \x82\x15   ");
}

TEST_F(ImportTest, AFieldLongerThan64BecomesA64CharacterLine) {
  copyIn("TAPES.DBF", "TAPES.DBF");
  chooseTable("TAPES");
  rig.console.key(kF6Key);
  import();
  auto back = readEntries(rig.readFile("TAPES.DAT"));
  // Only the 100 character field is cut, to 64; the others keep their table widths. The comparison
  // also covers the unused lines, which must be 0.
  EXPECT_EQ(back.length, lengths({30, 12, 64, 4}));
  ASSERT_EQ(back.count, 4);
  EXPECT_EQ(back.entries[1].line[3],
            std::string("In space no one can hear you scream. This description is exactly one "
                        "hundred characters long........")
                .substr(0, 64));
  EXPECT_EQ(back.entries[3].line[1], fitText("apple pie", 30));
  EXPECT_EQ(back.entries[3].line[4], "    ");
  for (auto& e : back.entries) EXPECT_EQ(e.status, 2);
  EXPECT_EQ(text(5, 1, 24), "C  DESCRIPT          100");
  EXPECT_EQ(text(5, 48, 22), "DESCRIPT         64  \x11");
  // The high four bits of a screen attribute are the background, so this checks the colour that
  // sets off the shortened line.
  EXPECT_EQ(rig.console.attrAt(5, 48) >> 4, 4);
}

// The new catalog is named as the program opens it: a later open of the name it shows reads
// what the import wrote.
TEST_F(ImportTest, TheNewCatalogIsTheOneALaterOpenOfItsNameReads) {
  ASSERT_TRUE(rig.files.makeDirectory("OLD.V1").ok());
  writeTable("OLD.V1\\ITEMS", {8}, {{"FIRST"}, {"SECOND"}});
  writeTable("MY TAB", {8}, {{"FIRST"}, {"SECOND"}});
  struct Case {
    const char* table;
    const char* catalog;
  } cases[] = {
      {"OLD.V1\\ITEMS", "OLD.V1\\ITEMS"},  // a dot in a folder's name stays
      {"MY TAB", "MY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    chooseTable(c.table);
    rig.console.key(kF6Key);
    EXPECT_EQ(import(), Next::kReload);
    // The shade character right behind the name proves that it ends there: "MY TAB" still on the
    // screen would not match "MY".
    const std::string shown = std::string("Creating - ") + c.catalog + "\xB2";
    EXPECT_EQ(text(1, 46, static_cast<int>(shown.size())), shown);

    ProgramState later;
    // Derives the file names from the shown name in a fresh state, as a later open does, so a
    // difference between the import's naming and the program's would show up here.
    setCatalogFileNames(later, c.catalog);
    OpenCatalog files;
    CatalogDescription catalog;
    readCatalog(files, rig.files, later.formatFileName, later.dataFileName, catalog);
    EXPECT_EQ(catalog.entryCount, 2);
    EXPECT_EQ(catalog.lineTitle[1], fitText("F01", 14));
    EXPECT_EQ(files.readEntry(2).line[1], "SECOND  ");
    files.close();
  }
  EXPECT_FALSE(rig.fileExists("MY TAB.DAT"));
}

TEST_F(ImportTest, ATableWithoutRecordsGivesTheFormatAndNoEntries) {
  copyIn("EMPTY.DBF", "EMPTY.DBF");
  chooseTable("EMPTY");
  rig.console.key(kF6Key);
  import();
  EXPECT_EQ(rig.readFile("EMPTY.SET"),
            importedFormat({"TITLE", "STARRING", "YEAR", "RATING", "NOTES"}));
  auto back = readEntries(rig.readFile("EMPTY.DAT"));
  EXPECT_EQ(back.count, 0);
  EXPECT_EQ(back.length, lengths({30, 20, 4, 5, 64}));
  // The line lengths 30 + 20 + 4 + 5 + 64 make 123; the other 17 bytes of a record are not line
  // text.
  EXPECT_EQ(back.recordLength, 17 + 123);
  EXPECT_TRUE(back.entries.empty());
}

TEST_F(ImportTest, AnExistingNameGivesDbaseAThenDbaseB) {
  copyIn("MIXED.DBF", "ITEMS.DBF");
  chooseTable("ITEMS");
  rig.console.key(kF6Key);
  import();
  ASSERT_TRUE(rig.fileExists("ITEMS.DAT"));

  // The second time: the warning once.
  chooseTable("ITEMS");
  import();
  // No key was queued for the warning, so the run stops there and the text can be read from the
  // screen.
  EXPECT_TRUE(stoppedWaiting);
  EXPECT_EQ(text(3, 10, 44), "Trying to use ITEMS as the new catalog name.");
  EXPECT_EQ(text(5, 10, 41), "A catalog using this name already exists.");
  EXPECT_EQ(text(9, 10, 47), "catalog and copy from DBASE to the new catalog.");
  EXPECT_EQ(text(11, 10, 29), "Push any key (ESC to exit)...");
  stoppedWaiting = false;
  chooseTable("ITEMS");
  rig.console.key("x").key(kF6Key);
  import();
  EXPECT_FALSE(stoppedWaiting);
  EXPECT_EQ(readEntries(rig.readFile("DBASE-A.DAT")).count, 5);

  // The third time: for ITEMS, then for DBASE-A.
  chooseTable("ITEMS");
  // One key answers the warning for ITEMS only. DBASE-A exists by now too, so the run stops at a
  // second warning, which names it.
  rig.console.key("x");
  import();
  EXPECT_TRUE(stoppedWaiting);
  EXPECT_EQ(text(3, 10, 46), "Trying to use DBASE-A as the new catalog name.");
  stoppedWaiting = false;
  chooseTable("ITEMS");
  // The click answers the first warning and the key the second, which shows that either will do;
  // F6 then starts the import into DBASE-B.
  rig.console.clickCell(12, 12).key("x").key(kF6Key);
  import();
  EXPECT_EQ(readEntries(rig.readFile("DBASE-B.DAT")).count, 5);
  EXPECT_EQ(readEntries(rig.readFile("ITEMS.DAT")).count, 5) << "the first catalog is kept";

  // ESC at the warning leaves without a catalog.
  chooseTable("ITEMS");
  rig.console.key(kEscKey);
  import();
  // DBASE-C is the next free name, so it would exist if the import had gone on after ESC.
  EXPECT_FALSE(rig.fileExists("DBASE-C.DAT"));
}

TEST_F(ImportTest, MoreThan21FieldsImportsTheFirst21AndSaysSo) {
  std::vector<int> widths(25, 3);
  std::vector<std::string> record;
  for (int i = 1; i <= 25; ++i) record.push_back("V" + std::to_string(i));
  writeTable("WIDE", widths, {record, record});
  chooseTable("WIDE");
  rig.console.key(kF6Key);
  import();
  EXPECT_EQ(text(2, 2, 61), "This file has 25 fields: only its first 21 fields will be imp");
  auto back = readEntries(rig.readFile("WIDE.DAT"));
  ASSERT_EQ(back.count, 2);
  EXPECT_EQ(back.recordLength, 17 + 63);
  EXPECT_EQ(back.entries[1].line[21], "V21");
  std::string set = rig.readFile("WIDE.SET");
  EXPECT_EQ(set.substr(20 * 16, 14), fitText("F21", 14));
}

TEST_F(ImportTest, ATableWithoutRecordsSaysSoAndMakesTheCatalogWithoutEntries) {
  writeTable("BARE", {6, 4}, {});
  chooseTable("BARE");
  rig.console.key(kF6Key);
  import();
  const std::string said =
      "This table holds no records: the new catalog gets its lines and no entries.";
  EXPECT_EQ(text(2, 2, static_cast<int>(said.size())), said);
  auto back = readEntries(rig.readFile("BARE.DAT"));
  EXPECT_EQ(back.count, 0);
  EXPECT_EQ(back.recordLength, 54);
}

TEST_F(ImportTest, ATableThatIsMissingIsReported) {
  // Without .DBF files the typed entry comes at once.
  rig.console.type("NOTHERE").key(kEnterKey);
  import();
  EXPECT_TRUE(stoppedWaiting);
  EXPECT_EQ(text(8, 5, 23), "No catalog files found.");
  EXPECT_EQ(text(23, 5, 47), "Can't find the selected file.  Push any key... ");
}

TEST_F(ImportTest, AGarbledTableIsReportedWithoutACatalog) {
  // Eight bytes: a first byte as in a dBase III table, then text, far short of the 32 bytes a
  // header takes at least.
  rig.writeFile("BAD.DBF", std::string("\x03garbage", 8));
  chooseTable("BAD");
  rig.console.key("x");
  EXPECT_EQ(import(), Next::kReload);
  // The queued "x" answered the error message, so the run did not run out of keys.
  EXPECT_FALSE(stoppedWaiting);
  EXPECT_FALSE(rig.fileExists("BAD.DAT"));
}

TEST_F(ImportTest, ACsvFileTypedByNameGoesThroughTheSameMappingScreen) {
  // A header of names, a quoted comma, an accent and a text too long for a line of 64.
  rig.writeFile("ITEMS.CSV", "\xEF\xBB\xBFTitle,Maker\r\n\"Tea, Hot\",Caf\xC3\xA9\r\n" +
                                 std::string(70, 'x') + ",B\r\n");
  // With no .DBF files the typed entry comes at once.
  rig.console.type("items.csv").key(kEnterKey).key(kF6Key);
  EXPECT_EQ(import(), Next::kReload);
  EXPECT_FALSE(stoppedWaiting);
  EXPECT_EQ(text(1, 2, 26), "Importing From - items.csv");
  EXPECT_EQ(text(1, 46, 16), "Creating - items");
  // The length comes from the longest value, the 70 x's, and the title shows no trace of the byte
  // order mark at the start of the file.
  EXPECT_EQ(text(3, 1, 40), "A  Title             70-----------------");
  // Lengths count characters after conversion: the accented word is five bytes in UTF-8 but 4
  // characters here.
  EXPECT_EQ(text(4, 1, 22), "B  Maker             4");
  EXPECT_EQ(text(2, 2, 26), "1 field will be cut to fit");
  EXPECT_EQ(text(3, 48, 22), "Title            64  \x11");
  EXPECT_EQ(rig.readFile("ITEMS.SET").substr(0, 14), fitText("Title", 14));
  auto back = readEntries(rig.readFile("ITEMS.DAT"));
  EXPECT_EQ(back.length, lengths({64, 4}));
  ASSERT_EQ(back.count, 2);
  // The comma inside the quotes belongs to the value, and the quotes themselves are dropped.
  EXPECT_EQ(back.entries[0].line[1], fitText("Tea, Hot", 64));
  EXPECT_EQ(back.entries[0].line[2], "Caf\x82");
  EXPECT_EQ(back.entries[1].line[1], std::string(64, 'x'));
  EXPECT_EQ(back.entries[1].status, 2);
}

TEST_F(ImportTest, ACsvFileThatCannotBeReadIsReportedWithoutACatalog) {
  // The quote is still open at the end of the file, so the record has no end and the file is
  // refused as a whole.
  rig.writeFile("BAD.CSV", "Title\r\n\"never closed\r\n");
  rig.console.type("BAD.CSV").key(kEnterKey).key("x");
  EXPECT_EQ(import(), Next::kReload);
  EXPECT_FALSE(stoppedWaiting);
  EXPECT_FALSE(rig.fileExists("BAD.DAT"));
}

}  // namespace
}  // namespace vlm::utilities
