// The console: video memory, keyboard, mouse, clock and sound of the machine the program
// runs on. Two backends implement it: the terminal backend for real use and the headless
// backend for tests, whose clock moves only when nothing else can happen.
//
// Waiting never spins: pump() blocks until the device reports something or the given
// number of clock ticks has passed.
#ifndef VLM_PLATFORM_CONSOLE_H_
#define VLM_PLATFORM_CONSOLE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video_memory.h"

namespace vlm::platform {

// Clock ticks per second, as the PC timer counts them.
inline constexpr double kTicksPerSecond = 18.2065;

class Console {
 public:
  virtual ~Console() = default;

  VideoMemory video;
  KeyboardBuffer keyboard;
  MouseDriver mouse;
  // A typed or pasted character the screen has no form for is refused with a word on the
  // status row, and with the beep while this is set (the program follows its beep setting).
  bool beepOnRefusal = true;

  // Shows the video memory (changed cells, the mouse pointer and the cursor) on the device.
  virtual void present() = 0;
  // Moves device input into the keyboard buffer and the mouse driver. Returns as soon as
  // something arrived, or after maxTicks clock ticks (0: do not wait; -1: no limit). The
  // screen is presented before blocking.
  virtual void pump(int maxTicks) = 0;
  // Clock ticks since the program started (18.2 a second, monotonic).
  virtual uint32_t ticks() = 0;

  virtual void beep() = 0;
  // Plays a tune in the music-macro notation ("L16O3EC"); may be just a bell.
  virtual void playTune(std::string_view tune) = 0;

  // 7 colour VGA; 6 VGA monochrome when the device shows no colour (or the user asked for
  // monochrome).
  virtual int adapterType() = 0;

  // Gives the device back to another program (DOS shell, picture viewer) and takes it again.
  virtual void suspend() = 0;
  virtual void resume() = 0;

  // --- Conveniences over the above. ---

  // True when a key is waiting (input is pumped first, without waiting).
  bool keyWaiting();
  // The next key text, "" when none is waiting (does not wait).
  std::string readKey();
  // Blocks until a key arrives and returns it.
  std::string waitKey();
  // Blocks until the clock has changed n times; n <= 0 returns at once. Input that
  // arrives meanwhile stays queued.
  void waitTicks(int n);
  // Blocks until input arrives or maxTicks pass (-1: no limit); true when something came.
  bool waitInput(int maxTicks);
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_CONSOLE_H_
