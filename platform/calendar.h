// The date on the host's clock, in local time. Tests set a date of their own, as they set
// the console's clock; while one is set the host's clock is not asked.
#ifndef VLM_PLATFORM_CALENDAR_H_
#define VLM_PLATFORM_CALENDAR_H_

#include <optional>

namespace vlm::platform {

struct CalendarDate {
  int year = 1980;  // four digits
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  bool operator==(const CalendarDate&) const = default;
};

// Today, as the host's clock has it (or the date a test set).
CalendarDate today();

// Sets (or, with nullopt, lifts) the date today() gives. Tests only.
void setToday(std::optional<CalendarDate> date);

// A scope that sets the date and lifts it again.
class TodayGuard {
 public:
  explicit TodayGuard(CalendarDate date) { setToday(date); }
  ~TodayGuard() { setToday(std::nullopt); }
  TodayGuard(const TodayGuard&) = delete;
  TodayGuard& operator=(const TodayGuard&) = delete;
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_CALENDAR_H_
