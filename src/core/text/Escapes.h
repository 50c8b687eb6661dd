// Escapes that keep user texts from breaking the separators of stored values, the
// line-break marker of stored multi-line texts, and the repair of UTF-8 umlauts.
// All texts are Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace rilvex {

// Written where the user typed a line break in a stored text.
inline constexpr std::string_view kLineBreakMarker = "{{CRLF}}";

// "#" is dropped, then "_", "<" and ">" become "#underscore#", "#lo#" and "#gt#".
std::string EscapeField(std::string_view text);

// The inverse of EscapeField, except that a dropped "#" does not come back.
std::string UnescapeField(std::string_view text);

struct TextAndNumber {
  std::string text;
  int number = 0;
};

// "Riss<3>" gives "Riss" and 3: the digits after the first "<" (0 if none, saturated
// at the int maximum) and the text before it. Without "<" the text is unchanged.
// Apply before UnescapeField so that an escaped "<" never splits.
TextAndNumber SplitTextAndNumber(std::string_view text);

// For filling an edit field: the marker becomes CR LF.
std::string LineBreaksFromMarker(std::string_view stored);

// For taking an edit field's text back: CR LF becomes the marker. A lone CR or LF
// (Qt's edit fields end lines with LF alone) becomes the marker too, so no raw line
// end ever reaches a line-based file.
std::string LineBreaksToMarker(std::string_view edited);

// For user texts in report lines: "|" becomes "¦", "<<<" becomes "«", ">>>" becomes "»".
std::string EscapeReportText(std::string_view text);

// The two-byte UTF-8 forms of ä, ö, ü, ß, Ä, Ö, Ü become their Windows-1252 bytes.
std::string RepairUtf8Umlauts(std::string_view text);

}  // namespace rilvex
