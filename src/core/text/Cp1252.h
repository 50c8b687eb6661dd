// Windows-1252, the code page of every string inside the engine, and its conversion
// to and from UTF-8 at the edges (Qt, JSON, terminal).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rilvex {

// Every byte becomes one code point. The five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, so any
// byte string survives the round trip.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Code points outside Windows-1252 and malformed UTF-8 become `replacement`.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');
// Decodes one UTF-8 sequence at `pos` and moves past what it read; false for a
// malformed one (overlong forms, surrogates and values above U+10FFFF included).
bool DecodeUtf8(std::string_view s, std::size_t& pos, char32_t& cp);

// Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte);

namespace literals {

// German literals are written in UTF-8 source and used as Windows-1252:
// "Übertrag p²:"_cp1252.
inline std::string operator""_cp1252(const char* utf8, std::size_t size) {
  return Utf8ToCp1252(std::string_view(utf8, size));
}

}  // namespace literals

}  // namespace rilvex
