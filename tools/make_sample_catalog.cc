// Writes the sample catalog that ships in support/: a catalog named CATALOG describing a
// collection of video tapes, with its macros, one memo, the index of its title line and
// the STANDARD report format.
// Everything goes through the catalog file layouts and the dBase kit.
// The pictures the entries name are drawn by code (tools/sample_pictures) and written as PCX.
//
//   make_sample_catalog <folder>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "editors/macro_file.h"
#include "platform/dos_files.h"
#include "platform/fault.h"
#include "report/report_format_file.h"
#include "tests/support/catalog_builder.h"
#include "tools/sample_pictures.h"

namespace vlm {
namespace {

// One row of the tape table. Every field is text, as in an entry, year and minutes included. The
// rows are filled by position, so a new field needs a value at the same place in each of them.
// Write a blank as "": a pointer left out would be null, and sampleShape makes a string from it.
struct Tape {
  const char* title;
  const char* year;
  const char* genre;
  const char* rating;
  const char* minutes;
  const char* format;
  const char* shelf;
  const char* director;
  const char* starring;
  const char* picture;
};

// Invented films; any likeness to real ones is chance.
const Tape kTapes[] = {
    {"Harbour Lights at Midnight", "1948", "Drama", "NR", "94", "VHS", "A-01", "Ines Calloway",
     "Ward Pellman, Ruth Adair", "HARBOUR.PCX"},
    {"The Copper Kettle Affair", "1952", "Comedy", "NR", "88", "VHS", "A-02", "Milo Braddock",
     "June Farrow", ""},
    {"Riders of the Salt Flats", "1956", "Western", "NR", "102", "Betamax", "A-03", "Hollis Grant",
     "Cal Dempsey, Ora Quill", "SALTFLAT.PCX"},
    {"Seven Lanterns", "1959", "Mystery", "NR", "97", "VHS", "A-04", "Ines Calloway", "Peter Lorn",
     ""},
    {"A Garden in November", "1961", "Romance", "NR", "111", "Laserdisc", "A-05", "Elsa Marrow",
     "Dina Vale, Rupert Osk", ""},
    {"Operation Pelican", "1964", "Adventure", "NR", "125", "VHS", "A-06", "Glen Harker",
     "Bart Colley", "PELICAN.PCX"},
    {"The Last Tram to Vessel Street", "1966", "Drama", "NR", "99", "VHS", "A-07", "Marta Quinlan",
     "Oskar Fenn", ""},
    {"Moonbase Calliope", "1968", "Science Fiction", "G", "108", "Betamax", "A-08", "Tobias Wren",
     "Ada Kestrel, Lou Marsh", "CALLIOPE.PCX"},
    {"Thunder over Dry Creek", "1969", "Western", "PG", "93", "VHS", "A-09", "Hollis Grant",
     "Cal Dempsey", ""},
    {"The Quiet Locksmith", "1971", "Thriller", "PG", "101", "VHS", "A-10", "Ivo Strand",
     "Nina Holt", ""},
    {"Sunset over Marrow Bay", "1972", "Drama", "PG", "115", "Laserdisc", "B-01", "Elsa Marrow",
     "Rupert Osk", "SUNSET.PCX"},
    {"Dancing on Ferry Row", "1974", "Musical", "G", "122", "VHS", "B-02", "Lena Castell",
     "Rosa Lind, Teddy Vane", ""},
    {"The Clockmaker's Niece", "1975", "Comedy", "PG", "90", "VHS", "B-03", "Milo Braddock",
     "Fay Dorran", ""},
    {"Night Shift at Pier 9", "1977", "Crime", "R", "104", "Betamax", "B-04", "Ivo Strand",
     "Max Tolliver", ""},
    {"Galaxy Freight Lines", "1979", "Science Fiction", "PG", "117", "VHS", "B-05", "Tobias Wren",
     "Ada Kestrel", "FREIGHT.PCX"},
    {"Winter Orchard", "1980", "Drama", "PG", "106", "VHS", "B-06", "Marta Quinlan",
     "Clara Bell, Jon Aske", ""},
    {"The Great Balloon Race", "1981", "Family", "G", "89", "VHS", "B-07", "Lena Castell",
     "Pip Morrow", ""},
    {"Shadows in the Archive", "1982", "Mystery", "PG", "98", "Video8", "B-08", "Ines Calloway",
     "Hugo Brandt", ""},
    {"Beyond the Ninth Ridge", "1983", "Adventure", "PG", "131", "VHS", "B-09", "Glen Harker",
     "Sela Crow, Bart Colley", ""},
    {"Robot Sheriff", "1984", "Science Fiction", "PG-13", "95", "Betamax", "B-10", "Tobias Wren",
     "Lou Marsh", "SHERIFF.PCX"},
    {"Kitchen Table Summer", "1985", "Comedy", "PG", "92", "VHS", "C-01", "Fern Oduya",
     "Molly Kade", ""},
    {"The Ice Road Convoy", "1986", "Action", "PG-13", "109", "VHS", "C-02", "Rex Hallam",
     "Dirk Stone", ""},
    {"Letters from Tallow Lane", "1987", "Romance", "PG", "113", "Laserdisc", "C-03", "Elsa Marrow",
     "Dina Vale", ""},
    {"Midnight at the Roller Rink", "1987", "Comedy", "PG-13", "91", "VHS", "C-04", "Fern Oduya",
     "Teddy Vane, Kit Loper", ""},
    {"The Ferryman's Wager", "1988", "Fantasy", "PG", "118", "S-VHS", "C-05", "Lena Castell",
     "Oren Pike", "FERRYMAN.PCX"},
    {"Deadline at Dawn Street", "1988", "Thriller", "R", "103", "VHS", "C-06", "Ivo Strand",
     "Nina Holt, Max Tolliver", ""},
    {"Paper Kites", "1989", "Family", "G", "84", "VHS", "C-07", "Pia Sorensen", "Pip Morrow", ""},
    {"Steel Canyon", "1989", "Action", "R", "112", "VHS", "C-08", "Rex Hallam", "Dirk Stone", ""},
    {"The Lighthouse Choir", "1990", "Musical", "G", "105", "Laserdisc", "C-09", "Lena Castell",
     "Rosa Lind", ""},
    {"Orbit of the Lost Comet", "1990", "Science Fiction", "PG-13", "121", "S-VHS", "C-10",
     "Tobias Wren", "Ada Kestrel, Hugo Brandt", "COMET.PCX"},
    {"A Week at Aunt Hedda's", "1991", "Comedy", "PG", "96", "VHS", "D-01", "Fern Oduya",
     "Molly Kade, Jon Aske", ""},
    {"The Silent Quarry", "1991", "Horror", "R", "90", "VHS", "D-02", "Viktor Lund", "Greta Moss",
     ""},
    {"Mapmakers", "1992", "Documentary", "NR", "58", "VHS", "D-03", "Pia Sorensen", "", ""},
    {"Blue Harbour Blues", "1992", "Drama", "PG-13", "107", "Video8", "D-04", "Marta Quinlan",
     "Oskar Fenn, Clara Bell", ""},
    {"Tin Soldiers of Rook Hill", "1993", "War", "PG-13", "128", "VHS", "D-05", "Glen Harker",
     "Sela Crow", ""},
    {"The Velvet Telegram", "1993", "Mystery", "PG", "100", "Laserdisc", "D-06", "Ines Calloway",
     "Hugo Brandt, Fay Dorran", ""},
    {"Gravel Road Home", "1994", "Drama", "PG", "110", "VHS", "D-07", "Pia Sorensen", "Jon Aske",
     ""},
    {"Hollow Pines", "1994", "Horror", "R", "87", "VHS", "D-08", "Viktor Lund", "Greta Moss",
     "PINES.PCX"},
    {"Captain Marigold", "1995", "Family", "G", "82", "S-VHS", "D-09", "Fern Oduya",
     "Pip Morrow, Molly Kade", ""},
    {"The Long Way to Larkspur", "1996", "Western", "PG-13", "119", "VHS", "D-10", "Hollis Grant",
     "Ora Quill", ""},
};

// Turns the tape table into the description writeCatalog takes. Each text must fit the length of
// its line; "The Last Tram to Vessel Street" fills all 30 characters of TITLE. The lengths add up
// to 192, so an entries record has 192 + 17 = 209 bytes. With headerCount left at -1 the header
// gets the number of entries made here.
CatalogShape sampleShape() {
  CatalogShape s;
  s.lines[1] = {"TITLE", kCodeIndexedText, 30};
  s.lines[2] = {"YEAR", kCodeText, 4};
  s.lines[3] = {"GENRE", kCodeText, 15};
  s.lines[4] = {"RATING", kCodeText, 5};
  s.lines[5] = {"MINUTES", kCodeValue, 3};
  s.lines[6] = {"TAPE FORMAT", kCodeText, 9};
  s.lines[7] = {"SHELF", kCodeText, 4};
  s.lines[8] = {"DIRECTOR", kCodeText, 20};
  s.lines[9] = {"STARRING", kCodeText, 40};
  s.lines[10] = {"NOTES", kCodeText, 50};
  s.lines[21] = {"PICTURE FILE", kCodeText, 12};
  int memoEntry = 1;
  int n = 0;
  for (const Tape& t : kTapes) {
    ++n;
    Entry e;
    e.status = kStatusActive;
    e.line[1] = t.title;
    e.line[2] = t.year;
    e.line[3] = t.genre;
    e.line[4] = t.rating;
    e.line[5] = t.minutes;
    e.line[6] = t.format;
    e.line[7] = t.shelf;
    e.line[8] = t.director;
    e.line[9] = t.starring;
    e.line[21] = t.picture;
    // The first tape alone has a memo. The number in e.memo must match the key used in s.memos
    // below; the other entries leave NOTES unset.
    if (n == memoEntry) {
      e.line[10] = "Push PgDn to read this tape's memo.";
      e.memo = 1;
    }
    s.entries.push_back(e);
  }
  s.memos[1] = {
      "Bought at the church fair in 1991, still in its original sleeve.",
      "The last ten minutes have a little tracking noise; clean the heads first.",
      "",
      "Lent to the Harkers in March; came back with a new case.",
  };
  // Memo 1 is taken. With the default of 1 the format file would offer this memo's number as free.
  s.nextFreeMemo = 2;
  return s;
}

MacroTable sampleMacros() {
  MacroTable m;
  auto set = [&](std::string_view keyName, const char* text) {
    // Finds the slot by its key name, so the order of the calls below does not matter. A name
    // missing from kMacroKeyNames changes nothing and gives no error, so a new key has to be spelt
    // as it is there.
    for (int i = 0; i < kMacroCount; ++i) {
      if (kMacroKeyNames[static_cast<size_t>(i)] == keyName) m.text[static_cast<size_t>(i)] = text;
    }
  };
  set("ALT-1", "VHS");
  set("ALT-2", "S-VHS");
  set("ALT-3", "Betamax");
  set("ALT-4", "Laserdisc");
  set("ALT-5", "Video8");
  set("ALT-D", "Drama");
  set("ALT-C", "Comedy");
  set("ALT-W", "Western");
  set("ALT-T", "Thriller");
  set("ALT-F", "Family");
  set("ALT-N", "Science Fiction");
  set("ALT-Y", "Mystery");
  set("ALT-A", "Adventure");
  // Has to follow the last set call, since each call replaces the whole text. "VHS" becomes VHS
  // and kMacroLength - 3 blanks; a longer text would be cut.
  for (auto& t : m.text) t.resize(kMacroLength, ' ');
  return m;
}

// STANDARD.FMT: a block of three rows per tape, the last one left empty between tapes.
//   row 1  TITLE, YEAR, GENRE, RATING, MINUTES, TAPE FORMAT
//   row 2  the entry number, SHELF, DIRECTOR, STARRING
void writeSampleReportFormat(const platform::DosFiles& dos, const CatalogShape& shape) {
  // Made up in memory, not read from the .SET file: just the format's name and the line lengths
  // are filled in. The lengths come from the shape that writeCatalog was given, so both agree.
  CatalogDescription catalog;
  catalog.reportFormatName = std::string(kStandardReportFormat);
  for (int i = 1; i <= kLineCount; ++i) {
    catalog.lineLength[static_cast<size_t>(i)] = shape.lines[static_cast<size_t>(i)].length;
  }
  ReportLayout layout = defaultReportLayout(catalog, 0);
  layout.reportLength = 3;
  // Items with a line's number print that line; the entry number has an item of its own. Rows and
  // columns count from 1.
  auto place = [&layout](int item, int row, int column) {
    layout.itemRow[static_cast<size_t>(item)] = static_cast<int16_t>(row);
    layout.itemColumn[static_cast<size_t>(item)] = static_cast<int16_t>(column);
  };
  // Each column is the one before it plus that line's length and two blanks: TITLE takes 1 to 30,
  // so YEAR starts at 33 and ends at 36, and GENRE starts at 39. When a length in sampleShape
  // changes, the items to its right have to move.
  place(1, 1, 1);
  place(2, 1, 33);
  place(3, 1, 39);
  place(4, 1, 56);
  place(5, 1, 63);
  place(6, 1, 68);
  place(kEntryNumberItem, 2, 1);
  // SHELF takes 9 to 12, DIRECTOR 15 to 34 and STARRING 37 to 76, the column where TAPE FORMAT
  // ends in row 1.
  place(7, 2, 9);
  place(8, 2, 15);
  place(9, 2, 37);
  saveReportFormat(dos, catalog, layout);
}

// The pictures the entries' PICTURE FILE lines name.
bool writeSamplePictures(const std::string& folder) {
  for (const tools::SamplePicture& s : tools::samplePictures()) {
    std::vector<uint8_t> bytes = tools::encodePcx(s.picture);
    // The bare name opens in the current folder, which run has set before; the folder argument
    // serves the message alone.
    std::FILE* f = std::fopen(s.fileName.c_str(), "wb");
    bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose writes out what is still buffered, so a full disk may show up only here. It is called
    // after a short write too.
    if (f != nullptr && std::fclose(f) != 0) ok = false;
    if (!ok) {
      std::fprintf(stderr, "make_sample_catalog: cannot write %s in %s\n", s.fileName.c_str(),
                   folder.c_str());
      return false;
    }
  }
  return true;
}

// Gives the exit code, 0 or 1. The folder becomes the current one first, because the file names
// after that are bare. The indexes need the .SET and .DAT files, so they come after writeCatalog.
// Files written before a failure stay in the folder, and a Fault passes through to main.
int run(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::filesystem::current_path(folder, ec);
  // current_path sets ec anew, so this test asks whether the folder could be entered; one that
  // could not be created fails here as well.
  if (ec) {
    std::fprintf(stderr, "make_sample_catalog: cannot use %s\n", folder.c_str());
    return 1;
  }
  platform::DosFiles dos;
  CatalogShape shape = sampleShape();
  writeCatalog(dos, "CATALOG", shape);
  if (!writeSamplePictures(folder)) return 1;
  // On a second run into the same folder this takes away the old macro file, so none of its
  // content can stay in the new one.
  dos.remove("CATALOG.MCR");
  if (!writeMacros(dos, "CATALOG.MCR", sampleMacros()).ok()) {
    std::fprintf(stderr, "make_sample_catalog: cannot write CATALOG.MCR\n");
    return 1;
  }
  writeSampleReportFormat(dos, shape);
  // TITLE is the one indexed line, so a single index file results, CATALO01.NDX.
  if (int status = writeCatalogIndexes(dos, "CATALOG")) {
    std::fprintf(stderr, "make_sample_catalog: index status %d\n", status);
    return 1;
  }
  std::printf("sample catalog: %zu entries in %s\n", shape.entries.size(), folder.c_str());
  return 0;
}

}  // namespace
}  // namespace vlm

// Exit code 2 means a wrong call, 1 a failure while writing and 0 success.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_catalog <folder>\n");
    return 2;
  }
  // Turns a Fault into a message and exit code 1; other exceptions are not caught here.
  try {
    return vlm::run(argv[1]);
  } catch (const vlm::platform::Fault& f) {
    std::fprintf(stderr, "make_sample_catalog: error %d %s\n", f.code, f.detail.c_str());
    return 1;
  }
}
