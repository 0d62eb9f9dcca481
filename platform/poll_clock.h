// Paces the looks a long operation takes at the keyboard and the progress it shows: due()
// is true on the first call and then once the wall clock has moved on by the interval, so
// a look costs the same at any speed of the operation.
#ifndef VLM_PLATFORM_POLL_CLOCK_H_
#define VLM_PLATFORM_POLL_CLOCK_H_

#include <chrono>

namespace vlm::platform {

class PollClock {
 public:
  // The clock is read only every callsPerRead calls: reading it costs more than the work
  // between two calls of a fast loop. A loop whose every step takes long reads it at
  // every call (1).
  explicit PollClock(std::chrono::milliseconds interval = std::chrono::milliseconds(50),
                     int callsPerRead = 64)
      : interval_(interval), callsPerRead_(callsPerRead) {}
  bool due() {
    if (++calls_ < callsPerRead_ && started_) return false;
    calls_ = 0;
    auto now = std::chrono::steady_clock::now();
    if (started_ && now - last_ < interval_) return false;
    started_ = true;
    last_ = now;
    return true;
  }

 private:
  std::chrono::milliseconds interval_;
  int callsPerRead_;
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
  int calls_ = 0;
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_POLL_CLOCK_H_
