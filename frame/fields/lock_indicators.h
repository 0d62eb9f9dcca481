// The Caps Lock and Num Lock indicators at the right end of row 25.
#ifndef VLM_FRAME_FIELDS_LOCK_INDICATORS_H_
#define VLM_FRAME_FIELDS_LOCK_INDICATORS_H_

namespace vlm {

class Toolbox;

// What the indicators show right now. Both start as off, so a lock that is already on when
// the first field opens is shown at the first poll. One instance lives as long as the
// screen it describes (the program keeps one for the whole run).
struct LockIndicators {
  bool capsShown = false;
  bool numShown = false;
};

inline constexpr int kLockRow = 25;
inline constexpr int kCapsColumn = 69;
inline constexpr int kNumColumn = 75;
inline constexpr int kLockOnAttribute = 112;
inline constexpr int kLockOffAttribute = 7;

// Redraws " CAP " (row 25, column 69) and " NUM " (column 75) where the keyboard's lock
// state differs from what is shown: the word in attribute 112 when on, five spaces in
// attribute 7 when off. The cursor stays where it was.
void showLockIndicators(Toolbox& tb, LockIndicators& shown);

}  // namespace vlm

#endif  // VLM_FRAME_FIELDS_LOCK_INDICATORS_H_
