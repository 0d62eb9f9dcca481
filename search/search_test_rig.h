// A headless machine with a small catalog and the entry screen's and this module's hooks
// installed, for the tests of the searches and listings. Keys are scripted with a pause
// before each, so that a key meant for a found entry is not taken by the scan before it.
#ifndef VLM_SEARCH_SEARCH_TEST_RIG_H_
#define VLM_SEARCH_SEARCH_TEST_RIG_H_

#include <map>
#include <string>
#include <vector>

#include "catalog/entry_test_rig.h"
#include "frame/main_screen.h"
#include "frame/state/next.h"
#include "search/search_hooks.h"

namespace vlm::testing {

class SearchRig {
 public:
  SearchRig() {
    installSearchActions(r.app);
    r.app.entryScreenLinks.walk = &walkAfterSave;
  }

  void open(std::vector<Entry> entries, CatalogShape s = testCatalogShape()) {
    s.entries = std::move(entries);
    r.open(s);
  }
  // The main screen with texts typed into the form and the edit position on searchLine.
  void form(const std::map<int, std::string>& lines, int searchLine = 1) {
    r.app.state.screenMode = 13;
    showMainScreen(r.app);
    r.app.entry.clearGrid();
    for (const auto& [line, text] : lines) {
      for (size_t c = 0; c < text.size(); ++c) {
        r.app.entry.grid[static_cast<size_t>(line)][c + 1] = std::string(1, text[c]);
      }
    }
    r.app.entry.editRow = searchLine + 2;
    r.app.entry.editColumn = kFieldColumn;
  }
  // A key after a pause; then the loop runs until the script is used up.
  SearchRig& press(const std::string& k) {
    r.keys().pause(1).key(k);
    return *this;
  }
  SearchRig& f(int n) { return press(fkey(n)); }
  void go() { r.runFrom(Next::kKeyLoop); }
  // Calls an operation directly; a wait that finds the script used up ends it.
  template <class Operation>
  void call(Operation op) {
    try {
      op(r.app);
    } catch (const platform::ScriptExhausted&) {
    }
  }

  int mode() const { return r.app.state.screenMode; }
  int current() const { return r.app.catalog.currentEntry; }
  std::string text(int row, int col, int n) const { return r.text(row, col, n); }
  bool endOfSearch() const { return text(24, 1, 15) == " END OF SEARCH "; }
  bool noEntriesFound() const { return text(25, 1, 34) == " NO ENTRIES FOUND, push any key..."; }

  bool endOfIndexPrompt() const { return text(25, 1, 16) == "  END OF INDEX. "; }
  bool endOfIndexWindow() const { return text(10, 17, 14) == "End of index. "; }
  bool atEnd() const {
    return endOfSearch() || noEntriesFound() || endOfIndexPrompt() || endOfIndexWindow() ||
           text(24, 2, 15) == " END OF SEARCH ";
  }

  // F8, then F2 on every match until the search ends: the entries found, in order.
  std::vector<int> stepThrough(int startKey = 8, int limit = 20) {
    std::vector<int> found;
    f(startKey);
    go();
    while (mode() == 5 || mode() == 7 || mode() == 4 || mode() == 9) {
      if (atEnd() || --limit < 0) break;
      found.push_back(current());
      f(2);
      go();
    }
    return found;
  }

  EntryRig r;
  SearchWalkAfterSave walkAfterSave{r.app};
};

}  // namespace vlm::testing

#endif  // VLM_SEARCH_SEARCH_TEST_RIG_H_
