// The main screen: menu bar, double rule, entry form, mode label and function-key bar.
#ifndef VLM_FRAME_MAIN_SCREEN_H_
#define VLM_FRAME_MAIN_SCREEN_H_

namespace vlm {

struct App;
enum class Next;

// Draws the whole main screen: bar, rule, form, entry, labels, notice and key bar.
void showMainScreen(App& app);
// Draws row 25 and reprograms the function keys.
void redrawKeyBar(App& app);

}  // namespace vlm

#endif  // VLM_FRAME_MAIN_SCREEN_H_
