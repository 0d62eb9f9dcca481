/*
 * Drives the macro editor through its installed action with queued keys and clicks, then checks
 * the records of CATALOG.MCR and the cells on the screen. A script that closes the editor lets it
 * return and write; one that runs out inside leaves it drawn, for checks of its layout. Each run
 * starts again at macro 1 with the file's texts, so a second run within a test sees what a
 * completed first one wrote.
 */
#include "editors/macro_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "catalog/entry_test_rig.h"
#include "editors/editor_hooks.h"
#include "editors/macro_file.h"
#include "frame/state/next.h"

namespace vlm {
namespace {

using testing::EntryRig;
using testing::fkey;
using testing::testCatalogShape;

const std::string kEsc(1, key::kEsc);
const std::string kUp = key::extended(key::kUp);
const std::string kDown = key::extended(key::kDown);

// The flag goes out low byte first: 2 becomes the bytes 2 and 0 after the 68 text characters, 70
// in all.
std::string macroRecord(const std::string& text, int flag) {
  std::string r = text;
  r.resize(kMacroLength, ' ');
  r += static_cast<char>(flag & 0xFF);
  r += static_cast<char>((flag >> 8) & 0xFF);
  return r;
}

class MacroEditorTest : public ::testing::Test {
 protected:
  MacroEditorTest() {
    installEditorActions(r.app);
    r.open(testCatalogShape());
    r.run();  // the main screen, waiting for a key
  }
  // Utilities, item 10, with the keys queued; false when the script ran out inside it.
  bool runEditor() {
    try {
      r.app.actions.macroEditor();
      return true;
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
  }
  std::string mcr() const { return r.rig.readFile("CATALOG.MCR"); }
  // Record 3 starts at byte 140; a file that ends before the start makes substr throw.
  std::string record(int n) const { return mcr().substr(static_cast<size_t>(n - 1) * 70, 70); }

  EntryRig r;
};

TEST_F(MacroEditorTest, ANewCatalogShowsEmptyMacrosAndEscWritesAll30) {
  r.keys().key(kEsc);
  ASSERT_TRUE(runEditor());
  ASSERT_EQ(mcr().size(), 30u * 70);
  for (int n = 1; n <= 30; ++n) EXPECT_EQ(record(n), macroRecord("", 2)) << "record " << n;
  EXPECT_EQ(r.text(24, 60, 19), std::string(19, ' '));
  EXPECT_EQ(r.text(5, 35, 14), std::string(14, ' ')) << "the window is closed";
  EXPECT_EQ(r.text(3, 1, 5), "TITLE");

  // With no keys left the editor stops at its first wait, showing the first page untouched.
  ASSERT_FALSE(runEditor());
  EXPECT_EQ(r.text(5, 35, 14), " MACRO EDITOR ");
  EXPECT_EQ(r.attr(5, 1), 89);
  EXPECT_EQ(r.text(24, 60, 18), " ESC - Exit Macro ");
  EXPECT_EQ(r.text(6, 3, 75), "ALT-1  " + std::string(68, ' '));
  EXPECT_EQ(r.text(15, 3, 5), "ALT-0");
  EXPECT_EQ(r.text(20, 3, 5), "ALT-F");
  EXPECT_EQ(r.attr(6, 10), 112) << "the current line";
  EXPECT_EQ(r.attr(7, 10), 7);
  EXPECT_EQ(r.attr(7, 3), 7);
}

TEST_F(MacroEditorTest, TextsAreTakenOnLeavingALineButEscDropsTheLineBeingEdited) {
  r.rig.writeFile("CATALOG.MCR", macroRecord("Kept", 2) + macroRecord("junk", 1));
  // From macro 1, two Downs reach macro 3; Up stores VHS there and opens macro 2, where Beta is
  // typed.
  r.keys().key(kDown).key(kDown).type("VHS").key(kUp).type("Beta").key(kEsc);
  ASSERT_TRUE(runEditor());
  EXPECT_EQ(record(1), macroRecord("Kept", 2));
  EXPECT_EQ(record(2), macroRecord("", 2)) << "an undefined macro starts blank; ESC lost Beta";
  EXPECT_EQ(record(3), macroRecord("VHS", 2));
  EXPECT_EQ(record(30), macroRecord("", 2));
}

TEST_F(MacroEditorTest, UpAndDownTurnThePagesAtTheirEnds) {
  r.keys().key(kUp);
  ASSERT_FALSE(runEditor());
  EXPECT_EQ(r.text(6, 3, 5), "ALT-G") << "page 2 begins with macro 16";
  EXPECT_EQ(r.text(20, 3, 5), "ALT-Z");
  EXPECT_EQ(r.attr(20, 10), 112);
  EXPECT_EQ(r.attr(6, 10), 7);

  r.keys().key(kUp).key(kDown).type("One").key("\r");  // ALT-Z, Down: ALT-1 on page 1
  r.keys().key(kUp).key(kUp);                          // ALT-1, then ALT-Z on page 2
  // Thirteen Ups from macro 30 give 17, the second line of page 2.
  for (int i = 0; i < 13; ++i) r.keys().key(kUp);      // ALT-H on row 7
  r.keys().key(kDown).type("Eighteen").key("\r").key(kEsc);
  ASSERT_TRUE(runEditor());
  EXPECT_EQ(record(1), macroRecord("One", 2));
  EXPECT_EQ(record(17), macroRecord("", 2));
  EXPECT_EQ(record(18), macroRecord("Eighteen", 2)) << "Down from ALT-H is ALT-I";
  EXPECT_EQ(record(30), macroRecord("", 2));
}

TEST_F(MacroEditorTest, ClicksChooseALineTurnThePageOrEnd) {
  r.keys().clickCell(4, 20);  // above the list: as Up from row 6
  ASSERT_FALSE(runEditor());
  EXPECT_EQ(r.attr(20, 10), 112);
  EXPECT_EQ(r.text(20, 3, 5), "ALT-Z");

  r.keys().clickCell(10, 40).type("Five");  // macro 5 on row 10
  r.keys().clickCell(24, 65);               // the label: as ESC, the line is taken
  ASSERT_TRUE(runEditor());
  EXPECT_EQ(record(5), macroRecord("Five", 2));
  EXPECT_EQ(record(1), macroRecord("", 2));
}

TEST_F(MacroEditorTest, RightPastAFullLineGoesOnAClickTakesItsReleaseAndTheRightButtonDrops) {
  // 67 characters leave the cursor on the last of 68 positions, so the next Right leaves the line.
  const std::string full(kMacroLength - 1, 'x');
  r.keys().type(full).key(key::extended(key::kRight)).type("2");
  // The click stores the 2 in macro 2 before macro 5 opens; ESC then drops Five.
  r.keys().clickCell(10, 40).type("Five").key(kEsc);
  ASSERT_TRUE(runEditor());
  EXPECT_EQ(record(1), macroRecord(full, 2));
  EXPECT_EQ(record(2), macroRecord("2", 2)) << "Right past the end went to the next line";
  EXPECT_EQ(record(5), macroRecord("", 2));
  EXPECT_EQ(r.rig.console.mouse.releases(0).count, 0) << "the click's release went with it";

  // One would show up in record 1 if this button stored the line as a click on the label does.
  r.keys().type("One").clickCell(12, 40, 2);
  ASSERT_TRUE(runEditor());
  EXPECT_EQ(record(1), macroRecord(full, 2)) << "the right button closes as ESC does";
}

TEST_F(MacroEditorTest, TheNewTextsPlayAtOnceAndBlankTheRestOfTheField) {
  r.keys().type("VHS").key("\r").key(kEsc);
  ASSERT_TRUE(runEditor());
  EXPECT_EQ(r.app.macros.text[0], "VHS" + std::string(65, ' ')) << "reloaded";

  // Sixteen characters, then Home, so the macro plays over existing text: VHS takes the first
  // three places and its trailing spaces wipe out the other thirteen.
  r.keys().type("ABCDEFGHIJKLMNOP").key(key::extended(key::kHome));
  r.keys().key(key::alt('1')).key(fkey(5));
  // The key loop resumes with the value the macro editor's action returns, as it would after a
  // visit to the editor.
  r.runFrom(Next::kRedrawKeyBar);
  EXPECT_EQ(r.stored(1).line[1], "VHS" + std::string(17, ' '));
}

}  // namespace
}  // namespace vlm
