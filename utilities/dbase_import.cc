#include "utilities/dbase_import.h"

#include <algorithm>

#include "catalog/files/catalog_file_names.h"
#include "frame/state/next.h"
#include "frame/text/byte_fields.h"
#include "frame/text/mbf_single.h"
#include "frame/text/number_format.h"
#include "index/dbase/dbf_code_page.h"
#include "index/index_messages.h"
#include "platform/keys.h"
#include "utilities/catalog_copy.h"
#include "utilities/csv_import.h"
#include "utilities/file_choice.h"

namespace vlm::utilities {

namespace {

int textAttribute(UtilityContext ctx) {
  return Toolbox::makeAttribute(ctx.state.colours.textFore, ctx.state.colours.textBack);
}

// The name of the new catalog: the table's (cut at a space, as the program names a
// catalog's files), or the next DBASE- name while a catalog of the wanted name exists, each
// time after the warning. False when the user left (ESC, a right
// click) or every letter was taken.
bool chooseCatalogName(UtilityContext ctx, const std::string& table, std::string* name) {
  Toolbox& tb = ctx.toolbox;
  int attr = textAttribute(ctx);
  std::string wanted = catalogBaseName(table);
  char letter = 'A';
  while (ctx.platform.files.exists(catalogFileNames(wanted).dataFileName)) {
    // 1,000 characters from row 2, column 1.
    tb.clearRectangle({2, 1, 13, 80}, attr);
    // Twelve full rows make 960 characters; this half row adds the other 40.
    tb.clearRectangle({14, 1, 14, 40}, attr);
    tb.printAtPos(3, 10, "Trying to use " + wanted + " as the new catalog name.", attr);
    tb.printAtPos(5, 10, "A catalog using this name already exists.", attr);
    tb.printAtPos(6, 10, "The imported file will be saved using", attr);
    tb.printAtPos(7, 10, "DBASE as the catalog name.  If you want", attr);
    tb.printAtPos(8, 10, "it to have a different name, setup a new", attr);
    tb.printAtPos(9, 10, "catalog and copy from DBASE to the new catalog.", attr);
    tb.printAtPos(11, 10, "Push any key (ESC to exit)...", attr);
    if (waitKeyOrButton(tb) == std::string(1, key::kEsc)) return false;
    // After DBASE-Z has been tried, letter is one past 'Z', so the warning about DBASE-Z is the
    // last one. With ITEMS and DBASE-A taken, the user sees two warnings and gets DBASE-B.
    if (letter > 'Z') return false;
    wanted = std::string("DBASE-") + letter;
    ++letter;
  }
  *name = wanted;
  return true;
}

void showTableStatus(UtilityContext ctx, int status) {
  Toolbox& tb = ctx.toolbox;
  tb.openPopup(kMessageRect);
  tb.printAtPos(9, 10, "The dBase file can't be read.", 7);
  tb.printAtPos(10, 10, "dBASE STATUS IS " + plainNumber(status) + ".  ", 7);
  tb.printAtPos(12, 10, " Push any key... ", 7);
  waitKeyOrButton(tb);
  tb.closePopup();
}

// Characters of the table that code page 437 has no form for came in as "?": the status
// row says how many, with the beep when it is on, until a key or a click.
void reportLostCharacters(UtilityContext ctx, int lost) {
  Toolbox& tb = ctx.toolbox;
  if (ctx.state.beepOn) tb.beep();
  std::string text = plainNumber(lost) + (lost == 1 ? " character has" : " characters have") +
                     " no code page 437 form: imported as ?.  Push any key... ";
  tb.printAtPos(25, 1, fitText(text, 80), Toolbox::makeAttribute(15, 4));
  waitKeyOrButton(tb);
}

void showCsvRefusal(UtilityContext ctx, const std::string& why) {
  Toolbox& tb = ctx.toolbox;
  tb.openPopup(kMessageRect);
  tb.printAtPos(9, 10, "The CSV file can't be imported.", 7);
  tb.printAtPos(10, 10, why.substr(0, 60), 7);
  if (why.size() > 60) tb.printAtPos(11, 10, why.substr(60, 60), 7);
  tb.printAtPos(12, 10, " Push any key... ", 7);
  waitKeyOrButton(tb);
  tb.closePopup();
}

// A .CSV file as a table: the header's names are the fields, each as wide as its longest
// text; every row becomes an active entry ("deleted" and "memo" columns as the export
// writes them are honoured). Fields too long for their line are cut, characters code page
// 437 lacks become "?". The catalog is made only when F6 starts the copying.
Next importCsvTable(UtilityContext ctx, const std::string& file, const std::string& catalog) {
  platform::DosFiles& files = ctx.platform.files;
  CsvImportOptions options;
  options.onError = CsvOnError::kCut;
  CsvPlan plan = planCsvImport(files, files.hostPath(file), catalog, options);
  if (!plan.ok) {
    showCsvRefusal(
        ctx, plan.refusal.empty() && !plan.problems.empty() ? plan.problems[0] : plan.refusal);
    return Next::kReload;
  }
  CopyScreen screen(ctx, true);
  screen.drawHeader("Importing From - ", file, "Creating - ", catalog);
  SourceLines lines;
  for (int n = 1; n <= kLineCount; ++n) {
    lines.title[static_cast<size_t>(n)] = plan.target.title[static_cast<size_t>(n)];
  }
  for (const CsvColumn& c : plan.columns) {
    if (c.use == ColumnUse::kLine) lines.length[static_cast<size_t>(c.line)] = c.widest;
  }
  lines.count = static_cast<int32_t>(plan.rows);
  screen.drawSource(lines);
  std::string note = plan.notes.empty() ? "" : plan.notes[0];
  if (plan.problemCount > 0) {
    note += (note.empty() ? "" : " ") +
            plainNumber(static_cast<double>(plan.problemCount)).substr(1) +
            (plan.problemCount == 1 ? " field will be cut to fit." : " fields will be cut to fit.");
  }
  if (!note.empty()) screen.note(note.substr(0, 78));
  screen.drawTarget(plan.target);
  if (!screen.chooseMapping()) return Next::kReload;
  screen.showCopying();
  CsvImportResult r = runCsvImport(files, ctx.indexes.kit, plan, [&](int64_t rows) {
    return screen.progress(static_cast<int32_t>(rows));
  });
  if (r.indexStatus != 0) showIndexStatusWindow(ctx.toolbox, r.indexStatus);
  return Next::kReload;
}

}  // namespace

Next runDbaseImport(UtilityContext ctx) {
  platform::DosFiles& files = ctx.platform.files;
  std::string table;
  if (!chooseFile(ctx, FileRole::kDbaseTable, &table)) return Next::kReload;
  std::string catalog;
  if (!chooseCatalogName(ctx, table, &catalog)) return Next::kReload;
  if (isCsvFileName(table)) return importCsvTable(ctx, table, catalog);

  CopyScreen screen(ctx, true);
  screen.drawHeader("Importing From - ", table + ".DBF", "Creating - ", catalog);

  dbase::DbKit& kit = ctx.indexes.kit;
  int16_t handle = 0, status = 0;
  kit.tableOpen(handle, status, table, 3, dbase::kTableOpenExisting);
  if (status != 0) {
    showTableStatus(ctx, status);
    return Next::kReload;
  }
  // The table is closed on every way out, a file failure's too.
  struct TableCloser {
    dbase::DbKit& kit;
    int16_t handle;
    ~TableCloser() {
      int16_t ignored = 0;
      kit.tableClose(handle, ignored, 0);
    }
  } closer{kit, handle};
  int16_t version = 0, memo = 0, fieldCount = 0, recordLength = 0;
  double recordCount = 0;
  std::string date;
  kit.tableInfo(handle, status, version, memo, recordCount, fieldCount, recordLength, date);
  // The texts come in as code page 437, from the code page the table is marked with.
  int16_t driver = 0;
  if (status == 0) kit.tableLanguageDriver(handle, status, driver);
  int codePage = dbase::codePageOfLanguageDriver(static_cast<uint8_t>(driver));
  int lost = 0;
  int fields = std::clamp<int>(fieldCount, 0, kLineCount);
  SourceLines lines;
  std::array<std::string, kLineCount + 1> titles{};
  LineLengths lengths{};
  for (int i = 1; i <= fields && status == 0; ++i) {
    std::string fieldName, type;
    int16_t width = 0, decimals = 0;
    kit.tableFieldInfo(handle, status, i, fieldName, type, width, decimals);
    size_t n = static_cast<size_t>(i);
    titles[n] = lines.title[n] = fitText(fieldName, kTitleWidth);
    lines.length[n] = width;
    lengths[n] = std::min<int>(width, kMaxLineLength);
  }
  if (status != 0) {
    showTableStatus(ctx, status);
    return Next::kReload;
  }
  for (int i = fields + 1; i <= kLineCount; ++i) {
    titles[static_cast<size_t>(i)] = lines.title[static_cast<size_t>(i)] =
        std::string(kTitleWidth, ' ');
  }
  auto records =
      static_cast<int32_t>(std::clamp(recordCount, 0.0, static_cast<double>(kMaxEntryNumber)));
  lines.count = records;
  screen.drawSource(lines);
  if (records == 0) {
    screen.note("This table holds no records: the new catalog gets its lines and no entries.");
  } else if (fieldCount > kLineCount) {
    screen.note("This file has " + plainNumber(fieldCount).substr(1) +
                " fields: only its first 21 fields will be imported.");
  }

  CatalogSide target = makeNewTarget(files, catalog, titles, lengths);
  target.count = 0;
  screen.drawTarget(target);
  if (!screen.chooseMapping()) {
    commitNewTarget(files, catalog);
    return Next::kReload;
  }
  screen.showCopying();
  EntryAppender appender(files.hostPath(workFileName(catalogFileNames(catalog).dataFileName)),
                         target.length, target.recordLength, 0);
  RecordBuffer active(4, 0);
  putSingle(active, 0, kStatusActive);
  std::string record, value;
  for (int32_t k = 1; k <= records; ++k) {
    kit.tableReadRecord(handle, status, k, record);
    if (status != 0) break;
    appender.begin(active.data());
    for (int i = 1; i <= fields && status == 0; ++i) {
      kit.tableGetField(handle, status, i, "", value, record);
      appender.setLine(i, dbase::toCodePage437(value, codePage, &lost));
    }
    if (status != 0) break;
    appender.end();
    if ((k % kProgressEvery == 0 || k == records) && !screen.progress(k)) break;
  }
  finishCopy(ctx, appender, true, catalog);
  if (status != 0) showTableStatus(ctx, status);
  if (lost > 0) reportLostCharacters(ctx, lost);
  return Next::kReload;
}

}  // namespace vlm::utilities
