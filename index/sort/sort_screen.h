// What the sort shows while it runs, and the keys it listens to between entries.
#ifndef VLM_INDEX_SORT_SORT_SCREEN_H_
#define VLM_INDEX_SORT_SORT_SCREEN_H_

#include <cstdint>
#include <string_view>

#include "frame/toolbox/function_keys.h"
#include "index/index_context.h"
#include "platform/poll_clock.h"

namespace vlm {

class SortScreen {
 public:
  explicit SortScreen(IndexContext ctx);

  enum class KeyCheck { kContinue, kLeave };

  void showLevelHeader(int line, bool includeBlanks);
  void showIndexing(int line);
  void showEntryNumber(int32_t entry);
  void markBlank();
  void showSettingUp();
  void showSortingBlanks();
  void showSortingCatalog();
  void showLinkNumber(int32_t entry);
  // The same between blocks of the entries copy, each of which takes long.
  void showBlockLinkNumber(int32_t entry);
  void showProgress(int percent);

  // While keys are added: ESC leaves; F9 asks whether to cancel.
  KeyCheck checkIndexingKeys();
  // On the chain route: F9 pressed since the last look.
  bool f9Pressed();
  // While links are written: F9 or ESC asks whether to cancel; true when the user said yes.
  bool sortingPaused();
  // The same between blocks of the entries copy.
  bool sortingPausedBetweenBlocks();

  // Messages that end the sort; each waits for a key.
  void showError(std::string_view message, int status);
  void showChainError();
  void showNoEntries();
  void showRunaway();

  // Key texts of the sort screens: F1..F9 are programmed as kSortF1..kSortF1 + 8.
  static constexpr unsigned char kF3 = kSortF1 + 2;
  static constexpr unsigned char kF6 = kSortF1 + 5;
  static constexpr unsigned char kF8 = kSortF1 + 7;
  static constexpr unsigned char kF9 = kSortF1 + 8;

 private:
  // Looks at the keyboard at most every 50 ms, so a long sort does not spend its time
  // asking the terminal.
  bool timeToLook(platform::PollClock& clock);
  bool askCancelSorting();
  int textAttr() const;
  int reverseAttr() const;

  IndexContext ctx_;
  platform::PollClock poll_;         // looks at the keyboard
  platform::PollClock numberClock_;  // writes out the entry numbers
  // The same two for the blocks of the entries copy: their clock is read at every call.
  platform::PollClock blockPoll_{std::chrono::milliseconds(50), 1};
  platform::PollClock blockNumberClock_{std::chrono::milliseconds(50), 1};
  int entryColumn_ = 54;
  int lastPercent_ = -1;
};

}  // namespace vlm

#endif  // VLM_INDEX_SORT_SORT_SCREEN_H_
