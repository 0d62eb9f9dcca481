#include "search/criteria.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "catalog/files/entry_record.h"

namespace vlm {
namespace {

// Lines 1 NAME (10), 2 absent, 3 CITY (8).
CatalogDescription layout() {
  CatalogDescription c;
  c.lineLength.fill(0);
  c.lineLength[0] = 4;
  c.lineLength[1] = 10;
  c.lineLength[3] = 8;
  c.lineLength[22] = c.lineLength[23] = c.lineLength[24] = 4;
  c.recordLength = 4 + 10 + 8 + 12;
  return c;
}

// The status is 2, an active entry, unless a test gives another; 9 and 0 serve for deleted and
// never written.
RecordBuffer record(const std::string& name, const std::string& city, double status = 2) {
  CatalogDescription c = layout();
  RecordBuffer r(static_cast<size_t>(c.recordLength), 0);
  Entry e;
  e.status = status;
  e.line[1] = name;
  e.line[3] = city;
  encodeEntry(e, c, r);
  return r;
}

// The form as typed: each line's cells, "" for a cell never typed into.
EntryState typed(const std::map<int, std::string>& lines) {
  EntryState st;
  for (const auto& [line, text] : lines) {
    for (size_t c = 0; c < text.size(); ++c) {
      // Grid columns start at 1, so the first character goes to column 1. Cells after the text
      // stay as EntryState made them.
      st.grid[static_cast<size_t>(line)][c + 1] = std::string(1, text[c]);
    }
  }
  return st;
}

TEST(GatherCriteria, KeepsWhatWasTypedAndSkipsBlankLines) {
  SearchCriteria cr;
  std::string searchLine;
  EntryState st = typed({{1, "a b"}, {3, "  "}});
  EXPECT_TRUE(gatherCriteria(st, layout(), false, 1, cr, &searchLine));
  EXPECT_EQ(cr.text[1], "a b");
  EXPECT_TRUE(cr.active[1]);
  EXPECT_FALSE(cr.active[3]) << "a line of spaces takes no part";
  EXPECT_EQ(searchLine, "a b");

  EXPECT_TRUE(gatherCriteria(st, layout(), true, 1, cr, &searchLine));
  EXPECT_EQ(cr.text[1], "A B") << "folded for the case flag";
  EXPECT_EQ(searchLine, "a b") << "the search line's copy is as typed";

  EXPECT_FALSE(gatherCriteria(typed({{3, "  "}}), layout(), false, 1, cr, nullptr));
}

TEST(CriteriaMatcher, Cases) {
  struct Case {
    const char* what;
    std::map<int, std::string> form;
    bool fold;
    std::string name, city;
    double status;
    bool match;
  } cases[] = {
      {"both lines hold their text", {{1, "ab"}, {3, "x"}}, false, "xxabyy", "..x", 2, true},
      {"one line fails", {{1, "ab"}, {3, "x"}}, false, "xxabyy", "yyy", 2, false},
      {"letter case kept", {{1, "smith"}}, false, "SMITH", "", 2, false},
      {"case flag: lower finds upper", {{1, "smith"}}, true, "SMITH", "", 2, true},
      {"case flag: mixed finds lower", {{1, "Smith"}}, true, "smith", "", 2, true},
      {"case flag: mixed finds mixed", {{1, "Smith"}}, true, "Smith", "", 2, true},
      {"A B needs the space", {{1, "A B"}}, false, "AB", "", 2, false},
      {"A B in order", {{1, "A B"}}, false, "xA By", "", 2, true},
      {"trailing space of the field", {{1, "CAT "}}, false, "CAT", "", 2, true},
      {"past the field's end", {{1, "CAT    x"}}, false, "CAT", "", 2, false},
      {"deleted never matches", {{1, "CAT"}}, false, "CAT", "", 9, false},
      {"never written never matches", {{1, "CAT"}}, false, "CAT", "", 0, false},
      {"status near 2 is active", {{1, "CAT"}}, false, "CAT", "", 1.75, true},
  };
  for (const Case& c : cases) {
    SearchCriteria cr;
    gatherCriteria(typed(c.form), layout(), c.fold, 1, cr, nullptr);
    // The matcher gets the same case flag as the gathering, because it expects criteria that are
    // already folded.
    CriteriaMatcher m(cr, layout(), c.fold);
    RecordBuffer r = record(c.name, c.city, c.status);
    EXPECT_EQ(m.matches(r.data(), r.size()), c.match) << c.what;
  }
}

// With the case flag only a-z read as A-Z, in fields of every width: the bytes just outside
// the letters ` and { (beside @ and [ once 32 is taken off) and bytes from 128 on stay.
TEST(CriteriaMatcher, CaseFlagFoldsOnlyLettersAtEveryWidth) {
  struct Case {
    const char* criterion;  // as typed, folded by gatherCriteria's rule
    std::string stored;
    bool match;
  } cases[] = {
      {"az", "az", true},        {"AZ", "az", true}, {"@.", "`.", false},
      {"[.", "{.", false},       {"@[", "@[", true}, {"A\xe1", "a\xe1", true},
      {"\xc1", "\xe1", false},   {"Mz", "mZ", true}, {"Smith", "sMiTh", true},
      {"Smith", "sMoTh", false},
  };
  for (int width = 2; width <= 64; ++width) {
    CatalogDescription c;
    c.lineLength.fill(0);
    c.lineLength[0] = 4;
    c.lineLength[1] = width;
    c.lineLength[22] = c.lineLength[23] = c.lineLength[24] = 4;
    c.recordLength = 4 + width + 12;
    for (const Case& k : cases) {
      if (k.stored.size() > static_cast<size_t>(width)) continue;
      SearchCriteria cr;
      cr.text[1] = upperCaseLetters(k.criterion);
      cr.active[1] = true;
      std::string text(static_cast<size_t>(width), '.');
      text.replace(static_cast<size_t>(width) - k.stored.size(), k.stored.size(), k.stored);
      Entry e;
      e.status = 2;
      e.line[1] = text;
      RecordBuffer r(static_cast<size_t>(c.recordLength), 0);
      encodeEntry(e, c, r);
      EXPECT_EQ(CriteriaMatcher(cr, c, true).matches(r.data(), r.size()), k.match)
          << "width " << width << " criterion " << k.criterion << " stored " << k.stored;
    }
  }
}

TEST(CriteriaMatcher, ShortRecordReadsSpacesPastItsEnd) {
  SearchCriteria cr;
  gatherCriteria(typed({{3, "  "}, {1, "CAT  "}}), layout(), false, 1, cr, nullptr);
  RecordBuffer r = record("CAT", "");
  // Nine bytes remain while the name field runs to byte 14, so the matcher has to build the field
  // from five stored bytes and five spaces.
  r.resize(4 + 5);  // the name field cut after "CAT  "
  EXPECT_TRUE(CriteriaMatcher(cr, layout(), false).matches(r.data(), r.size()));
}

TEST(AnyLineContains, KeepsLetterCase) {
  RecordBuffer r = record("CAT", "Paris");
  EXPECT_TRUE(anyLineContains(r.data(), r.size(), layout(), "ris"));
  EXPECT_FALSE(anyLineContains(r.data(), r.size(), layout(), "cat"));
  EXPECT_TRUE(anyLineContains(r.data(), r.size(), layout(), "")) << "the empty text is everywhere";
}

// The search of a field against a plain find, for every field width the search treats in
// its own way (few places, eight at a time, sixteen at a time in up to four steps or more,
// an overlapping last step) and for texts of two letters, where the first and last bytes
// agree in many places; both as a line search and as a criterion of the sequential search.
TEST(AnyLineContains, AgreesWithPlainFindAtEveryWidth) {
  uint64_t x = 12345;
  auto letter = [&x] {
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    return (x >> 60) % 2 == 0 ? 'A' : 'B';
  };
  for (int width = 1; width <= 70; ++width) {
    CatalogDescription c;
    c.lineLength.fill(0);
    c.lineLength[0] = 4;
    c.lineLength[1] = width;
    c.lineLength[22] = c.lineLength[23] = c.lineLength[24] = 4;
    c.recordLength = 4 + width + 12;
    for (int round = 0; round < 20; ++round) {
      std::string text;
      for (int k = 0; k < width; ++k) text += letter();
      Entry e;
      e.status = 2;
      e.line[1] = text;
      RecordBuffer r(static_cast<size_t>(c.recordLength), 0);
      encodeEntry(e, c, r);
      for (size_t n = 1; n <= 7; ++n) {
        std::string needle;
        for (size_t k = 0; k < n; ++k) needle += letter();
        bool found = text.find(needle) != std::string::npos;
        EXPECT_EQ(anyLineContains(r.data(), r.size(), c, needle), found)
            << "width " << width << " text " << text << " needle " << needle;
        SearchCriteria cr;
        cr.text[1] = needle;
        cr.active[1] = true;
        EXPECT_EQ(CriteriaMatcher(cr, c, false).matches(r.data(), r.size()), found)
            << "criterion: width " << width << " text " << text << " needle " << needle;
      }
    }
  }
}

// A criterion found at each place a field offers it and nowhere else, for every width and
// for criteria of one, two and more bytes; the same ends around other middle bytes are no
// match.
TEST(CriteriaMatcher, FindsACriterionAtEveryPlaceOfTheField) {
  for (int width = 1; width <= 70; ++width) {
    CatalogDescription c;
    c.lineLength.fill(0);
    c.lineLength[0] = 4;
    c.lineLength[1] = width;
    c.lineLength[22] = c.lineLength[23] = c.lineLength[24] = 4;
    c.recordLength = 4 + width + 12;
    for (std::string needle : {"X", "XY", "XYZ", "XQQQQY"}) {
      if (needle.size() > static_cast<size_t>(width)) continue;
      SearchCriteria cr;
      cr.text[1] = needle;
      cr.active[1] = true;
      CriteriaMatcher m(cr, c, false);
      std::string nearMiss = needle.size() > 2 ? needle : "";
      if (!nearMiss.empty()) nearMiss[1] = 'W';
      for (size_t at = 0; at + needle.size() <= static_cast<size_t>(width); ++at) {
        for (const std::string& put : {needle, nearMiss}) {
          if (put.empty()) continue;
          std::string text(static_cast<size_t>(width), '.');
          text.replace(at, put.size(), put);
          Entry e;
          e.status = 2;
          e.line[1] = text;
          RecordBuffer r(static_cast<size_t>(c.recordLength), 0);
          encodeEntry(e, c, r);
          EXPECT_EQ(m.matches(r.data(), r.size()), put == needle)
              << "width " << width << " text " << text << " criterion " << needle;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vlm
