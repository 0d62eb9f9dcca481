// The quick view destination: a walk collects its entries as one-line summaries on a
// scrolling screen and in the file QuikView.TMP; when the walk ends the user browses the
// list, scrolls it sideways through the lines and opens any listed entry on the entry
// screen (the quick view mode), from which F1 or F2 come back to the list.
#ifndef VLM_SEARCH_QUICK_VIEW_H_
#define VLM_SEARCH_QUICK_VIEW_H_

#include <cstdint>
#include <string>

#include "frame/state/next.h"
#include "frame/toolbox/toolbox.h"
#include "platform/file_lock.h"
#include "platform/record_file.h"

namespace vlm {

struct SearchContext;
struct CatalogDescription;
struct Entry;

inline constexpr int kQuickViewCapacity = 1000;
inline constexpr const char* kQuickViewFileName = "QuikView.TMP";

struct QuickViewState {
  int count = 0;       // 0: no quick view; else 1 + the entries collected
  int nextRecord = 1;  // the record the next entry goes to
  int listRow = 2;     // the row the next entry goes to; the highlighted row when browsing
  int selection = 0;   // the record of the highlighted row
  int viewOffset = 1;  // the first character of the row texts shown
  int width = 0;       // W, the row width
  bool capacityReached = false;
  bool unavailable = false;  // another VLM in this folder holds the list file
  std::string header;
  platform::RecordFile file;
  platform::FileLock lock;
  // The list screen (rows 1-24), kept while an entry of it is open.
  ScreenBuffer listScreen;
  int rememberedSelection = 0;
};

// The row text of an entry: for every line with a length, character 179 and the line's
// stored text; then 179 and the entry number in the plain form. Its width is W.
std::string quickViewRow(const CatalogDescription& catalog, const Entry& entry, int32_t number);
// The heading built the same way from the line titles, ending with 179 and "ENTRY #".
std::string quickViewHeader(const CatalogDescription& catalog);
int quickViewWidth(const CatalogDescription& catalog);

// Starts collecting: the list screen, the heading and the list file.
void openQuickView(SearchContext ctx);
// Reads entry r, writes its row to the file and shows it. False when the walk must end:
// the capacity is reached (or the list file is in use by another VLM).
bool addToQuickView(SearchContext ctx, int32_t r);
// Ends collecting and runs the browser. Returns where the program goes on: the entry
// screen with an entry opened, or the main screen once the list is left.
Next showQuickViewList(SearchContext ctx);
// F1 or F2 on an entry opened from the list: back to the list.
Next returnToList(SearchContext ctx);
// Turns off a quick view that is collecting, without its list: the list file is closed
// and removed. A list being browsed (or an entry opened from it) is left alone.
void endQuickView(SearchContext ctx);
// True while entries are being collected (the mode label is then left alone).
bool quickViewCollecting(const SearchContext& ctx);

}  // namespace vlm

#endif  // VLM_SEARCH_QUICK_VIEW_H_
