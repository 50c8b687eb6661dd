// Small byte-string helpers shared by the text functions.
#pragma once

#include <string>
#include <string_view>

namespace rilvex {

// Replaces every occurrence from left to right, continuing after the inserted text.
// An empty `from` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// C white space: blank, TAB, LF, VT, FF, CR.
bool IsCSpace(char c);

// Without C white space at both ends.
std::string_view TrimCSpace(std::string_view text);

// Without C white space at the end.
std::string_view TrimRightCSpace(std::string_view text);

}  // namespace rilvex
