/*
 * Checks the reader, the writer and the code page 437 conversion on short literal texts. The
 * reader's cases go through rowsOf, which flattens all rows and a possible problem into one
 * string, so a single comparison covers field borders, row borders and the error message. The
 * writer and the conversion append to their output, so the tests clear the string between checks
 * or expect the joined result.
 */
#include "catalog/csv/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/csv/cp437_text.h"
#include "catalog/csv/csv_writer.h"

namespace vlm::csv {
namespace {

// The rows of a text, fields joined with "|" and rows with "/"; a bad row as "!" and the
// problem.
std::string rowsOf(std::string_view text, char separator = ',') {
  CsvReader reader(text, separator);
  std::vector<std::string_view> fields;
  std::string out;
  for (;;) {
    CsvRead r = reader.next(fields);
    if (r == CsvRead::kEnd) return out;
    // Rows read before the bad one stay in the result, which shows that an error does not take
    // back earlier rows.
    if (r == CsvRead::kBad) return out + "!" + reader.problem();
    if (!out.empty()) out += "/";
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out += "|";
      out += std::string(fields[i]);
    }
  }
}

TEST(CsvReader, ReadsWhatSpreadsheetsWrite) {
  struct Case {
    const char* text;
    const char* rows;
  } cases[] = {
      {"a,b\r\nc,d\r\n", "a|b/c|d"},
      {"a,b\nc,d", "a|b/c|d"},
      {"a,b\rc,d\r", "a|b/c|d"},
      {"\xEF\xBB\xBF"
       "a,b\n",
       "a|b"},
      {"\"a,1\",\"say \"\"hi\"\"\"\n", "a,1|say \"hi\""},
      {"\"line\r\nend\",x\n", "line\r\nend|x"},
      {"a,,\n", "a||"},
      {",\n", "|"},
      {"\"\"\n", ""},
      {"\n\r\na\n\n\nb\n", "a/b"},
      {"\"\",\"\"\"\"\n", "|\""},
      {"a;b,c\n", "a;b|c"},
  };
  for (const Case& c : cases) EXPECT_EQ(rowsOf(c.text), c.rows) << c.text;
  // With a tab as separator the comma in b,c is plain text, and the tab inside quotes stays in its
  // field.
  EXPECT_EQ(rowsOf("a\tb,c\n\"x\ty\"\tz\n", '\t'), "a|b,c/x\ty|z");
}

TEST(CsvReader, MisplacedQuotesAreReportedWithTheirRowAndColumn) {
  struct Case {
    const char* text;
    const char* rows;
  } cases[] = {
      {"a,b\nc,\"d\n", "a|b!row 2, column 2: the quote that opens this field is never closed"},
      {"a,b\"c\n", "!row 1, column 2: a quote inside a field that does not begin with one"},
      {"x\n\"a\"b\n", "x!row 2, column 1: text follows the quote that closes this field"},
      {"\"", "!row 1, column 1: the quote that opens this field is never closed"},
  };
  // The column counts fields, not characters: in a,b"c the quote is the fourth character but is
  // reported in column 2.
  for (const Case& c : cases) EXPECT_EQ(rowsOf(c.text), c.rows) << c.text;
}

TEST(CsvReader, RowsCountRecordsNotLines) {
  CsvReader reader("\"a\nb\nc\",1\nd,2\n", ',');
  std::vector<std::string_view> fields;
  ASSERT_EQ(reader.next(fields), CsvRead::kRow);
  ASSERT_EQ(reader.next(fields), CsvRead::kRow);
  EXPECT_EQ(reader.row(), 2);
  EXPECT_EQ(fields[0], "d");
}

TEST(CsvWriter, QuotesOnlyWhatMustBeQuoted) {
  std::string out;
  appendField(out, "plain", ',');
  out += ",";
  appendField(out, "a,b", ',');
  out += ",";
  appendField(out, "say \"hi\"", ',');
  out += ",";
  appendField(out, "two\nlines", ',');
  EXPECT_EQ(out, "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"");
  out.clear();
  // The comma needs no quotes here because only the separator in use counts. Nothing is put
  // between the two fields, so the expected text runs them together.
  appendField(out, "a,b", '\t');
  appendField(out, "a\tb", '\t');
  EXPECT_EQ(out, "a,b\"a\tb\"");
}

TEST(Cp437Text, AccentsAndGlyphsGoBothWays) {
  // The literal is split before the 5 because a hex escape takes in every hex digit that follows
  // it.
  std::string cp437 =
      "Caf\x82 \x9C"
      "5 \x01 \xDB";
  std::string utf8;
  appendUtf8Text(utf8, cp437);
  EXPECT_EQ(utf8,
            "Caf\xC3\xA9 \xC2\xA3"
            "5 \xE2\x98\xBA \xE2\x96\x88");
  std::string back;
  Cp437Conversion c = appendCp437Text(back, utf8);
  EXPECT_EQ(back, cp437);
  // Characters are counted, not UTF-8 bytes: 11 here, while the UTF-8 text has 17 bytes.
  EXPECT_EQ(c.characters, cp437.size());
  EXPECT_EQ(c.lacking, 0u);
  EXPECT_FALSE(c.badUtf8);
}

TEST(Cp437Text, CharactersWithoutAFormAndBadBytesAreCounted) {
  std::string out;
  // The euro sign, a tab and a Chinese character have no form; a lone continuation byte
  // and an overlong slash are no UTF-8.
  Cp437Conversion c = appendCp437Text(out, "5\xE2\x82\xAC\t\xE4\xB8\xAD");
  // Each character gives one mark whatever its length, so the three bytes of the euro sign become
  // a single question mark.
  EXPECT_EQ(out, "5???");
  EXPECT_EQ(c.lacking, 3u);
  EXPECT_EQ(c.firstLacking, "\xE2\x82\xAC");
  out.clear();
  // C0 cannot begin a sequence, so it and AF are refused one after the other and give two marks.
  c = appendCp437Text(out, "a\x80z\xC0\xAF");
  EXPECT_TRUE(c.badUtf8);
  EXPECT_EQ(out, "a?z??");
  // A space is code 32, never the blank code 0 shows as.
  out.clear();
  appendCp437Text(out, " ");
  EXPECT_EQ(out, " ");
}

TEST(CsvWriter, CatalogTextIsWrittenAsUtf8) {
  std::string out;
  // One field needs both steps: the accent must become two bytes and the comma must bring the
  // quotes.
  appendCp437Field(out, "Caf\x82, Paris", ',');
  EXPECT_EQ(out, "\"Caf\xC3\xA9, Paris\"");
}

}  // namespace
}  // namespace vlm::csv
