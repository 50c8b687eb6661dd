/*
 * Rewrites texts by chains of plain replacements, so that user input is not mistaken for
 * separators, line ends or report marks. Each replacement runs over the result of the one before
 * it, which makes their order part of the outcome.
 */
#include "text/Escapes.h"

#include <climits>

#include "text/StringUtil.h"

namespace rilvex {

std::string EscapeField(std::string_view text) {
  // "#" goes first, so every marker in the result was put there by this function.
  std::string out = ReplaceAll(text, "#", "");
  // "a_b<3>" ends as "a#underscore#b#lo#3#gt#".
  out = ReplaceAll(out, "_", "#underscore#");
  out = ReplaceAll(out, "<", "#lo#");
  return ReplaceAll(out, ">", "#gt#");
}

std::string UnescapeField(std::string_view text) {
  std::string out = ReplaceAll(text, "#underscore#", "_");
  out = ReplaceAll(out, "#lo#", "<");
  return ReplaceAll(out, "#gt#", ">");
}

TextAndNumber SplitTextAndNumber(std::string_view text) {
  const std::size_t open = text.find('<');
  if (open == std::string_view::npos) return {std::string(text), 0};
  long long n = 0;
  for (std::size_t i = open + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + (text[i] - '0');
    // Capped at every digit, so a long run of digits cannot overflow `n`.
    if (n > INT_MAX) n = INT_MAX;
  }
  return {std::string(text.substr(0, open)), static_cast<int>(n)};
}

std::string LineBreaksFromMarker(std::string_view stored) {
  return ReplaceAll(stored, kLineBreakMarker, "\r\n");
}

std::string LineBreaksToMarker(std::string_view edited) {
  // The pair goes first; otherwise CR LF would leave two markers for one line break.
  std::string out = ReplaceAll(edited, "\r\n", kLineBreakMarker);
  out = ReplaceAll(out, "\r", kLineBreakMarker);
  return ReplaceAll(out, "\n", kLineBreakMarker);
}

std::string EscapeReportText(std::string_view text) {
  std::string out = ReplaceAll(text, "|", "\xA6");
  out = ReplaceAll(out, "<<<", "\xAB");
  return ReplaceAll(out, ">>>", "\xBB");
}

std::string RepairUtf8Umlauts(std::string_view text) {
  std::string out(text);
  constexpr std::string_view kPairs[][2] = {
      {"\xC3\xA4", "\xE4"}, {"\xC3\xB6", "\xF6"}, {"\xC3\xBC", "\xFC"}, {"\xC3\x9F", "\xDF"},
      {"\xC3\x84", "\xC4"}, {"\xC3\x96", "\xD6"}, {"\xC3\x9C", "\xDC"}};
  // No replacement byte occurs in a pair, so one step cannot create a match for a later one.
  for (const auto& pair : kPairs) out = ReplaceAll(out, pair[0], pair[1]);
  return out;
}

}  // namespace rilvex
