// Reading numbers from a text by a scanf-style pattern, as the file layouts describe
// their lines ("%2d.%2d.%4d %2d:%2d", "%lf;%lf;").
#pragma once

#include <span>
#include <string_view>

namespace rilvex {

// Understands "%d" and "%Nd" (skips white space first; the width counts the sign), a
// blank (any amount of white space, also none) and literal characters. Stops at the
// first mismatch, like sscanf; numbers saturate at the int range. Returns how many
// numbers were read into `out` (at most its size).
int ScanInts(std::string_view text, std::string_view pattern, std::span<int> out);

// The same with "%lf": white space, then a C decimal literal as ParsePlainDecimal reads
// it (no "inf", "nan" or hexadecimal forms).
int ScanDoubles(std::string_view text, std::string_view pattern, std::span<double> out);

}  // namespace rilvex
