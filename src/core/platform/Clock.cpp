/*
 * Formats a given date, or today's local one, through the same pattern.
 */
#include "platform/Clock.h"

#include <array>

namespace rilvex {

std::string DateText(const std::tm& date) {
  std::array<char, 64> buffer{};
  const std::size_t n = std::strftime(buffer.data(), buffer.size(), "%d.%m.%Y", &date);
  return std::string(buffer.data(), n);
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  // The Windows call takes the result first, the POSIX one the time.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return DateText(local);
}

}  // namespace rilvex
