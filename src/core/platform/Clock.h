// The calendar date of the local clock, for the dates a printed page carries.
#pragma once

#include <ctime>
#include <string>

namespace rilvex {

// "%d.%m.%Y": 21.12.2026.
std::string DateText(const std::tm& date);
// Today in the local time zone, as DateText.
std::string TodayText();

}  // namespace rilvex
