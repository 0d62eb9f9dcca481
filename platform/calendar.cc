/*
 * Gives the local date from the host's clock, unless setToday() has stored one in the process-wide
 * value behind setDate().
 */
#include "platform/calendar.h"

#include <ctime>

namespace vlm::platform {

namespace {
std::optional<CalendarDate>& setDate() {
  static std::optional<CalendarDate> date;
  return date;
}
}  // namespace

CalendarDate today() {
  if (setDate()) return *setDate();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (std::tm* t = std::localtime(&now)) local = *t;
  // tm counts years from 1900 and months from 0: 95 and 11 become 1995 and 12.
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void setToday(std::optional<CalendarDate> date) { setDate() = date; }

}  // namespace vlm::platform
