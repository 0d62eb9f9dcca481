// The pick list: a double-framed, scrolling list of names drawn at the text cursor, in
// which the user chooses one item with the keyboard or the mouse. The catalog utilities,
// the catalog copy and the report format names all choose their files through it.
#ifndef VLM_UTILITIES_PICK_LIST_H_
#define VLM_UTILITIES_PICK_LIST_H_

#include <string>
#include <vector>

#include "frame/state/screen_config.h"
#include "frame/toolbox/toolbox.h"

namespace vlm::utilities {

// Result keys of the pick list.
inline constexpr int kPickChosen = 13;
inline constexpr int kPickEscaped = 27;

// Item width and lowest row every catalog utility uses.
inline constexpr int kPickWidth = 24;
inline constexpr int kPickLowestRow = 22;

// Mouse timing in clock ticks: a second click within 9 ticks (0.5 s) chooses; a held
// click on the arrows or the track repeats after 5 ticks (0.25 s), then every tick.
inline constexpr int kDoubleClickTicks = 9;
inline constexpr int kFirstRepeatTicks = 5;
inline constexpr int kNextRepeatTicks = 1;

// Shows items[1..last non-empty] (element 0 is not used) in a frame whose top left corner
// is the cursor position, at most down to the row above lowestRow - 1 for the bottom of
// the frame. `selection` gives the item to start on (0 or past the last item: item 1) and
// receives the current item when the list closes. Returns kPickChosen (Enter, double
// click) or kPickEscaped (ESC, right click, or an empty list). The screen under the frame
// is restored. Colours come from the configuration table: frame entry 3, items entry 4,
// highlighted item entry 6.
int pickList(Toolbox& tb, const std::vector<std::string>& items, int& selection, int width,
             int lowestRow, const ScreenConfig& config);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_PICK_LIST_H_
