// Small byte-string helpers shared by the text functions.
#pragma once

#include <string>
#include <string_view>

namespace rilvex {

// Replaces every occurrence from left to right, continuing after the inserted text.
// An empty `from` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// "[" and "]" as "(" and ")": for texts inside bracketed groups of stored values.
std::string BracketsAsParentheses(std::string text);

// C white space: blank, TAB, LF, VT, FF, CR.
inline bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Without C white space at the end.
inline std::string_view TrimRightCSpace(std::string_view text) {
  while (!text.empty() && IsCSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Without C white space at both ends.
inline std::string_view TrimCSpace(std::string_view text) {
  while (!text.empty() && IsCSpace(text.front())) text.remove_prefix(1);
  return TrimRightCSpace(text);
}

}  // namespace rilvex
