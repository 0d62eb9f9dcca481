// Paces the looks a long operation takes at the keyboard and the progress it shows: due()
// is true on the first call and then once the wall clock has moved on by the interval, so
// a look costs the same at any speed of the operation.
#ifndef VLM_PLATFORM_POLL_CLOCK_H_
#define VLM_PLATFORM_POLL_CLOCK_H_

#include <chrono>

namespace vlm::platform {

class PollClock {
 public:
  explicit PollClock(std::chrono::milliseconds interval = std::chrono::milliseconds(50))
      : interval_(interval) {}
  bool due() {
    // The clock is read only every so many calls: reading it costs more than the
    // work between two calls of a fast loop.
    if (++calls_ < kCallsPerRead && started_) return false;
    calls_ = 0;
    auto now = std::chrono::steady_clock::now();
    if (started_ && now - last_ < interval_) return false;
    started_ = true;
    last_ = now;
    return true;
  }

 private:
  static constexpr int kCallsPerRead = 64;
  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
  int calls_ = 0;
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_POLL_CLOCK_H_
