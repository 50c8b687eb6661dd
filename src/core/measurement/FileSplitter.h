// Cutting a measurement file's bytes into lines, in one of three ways chosen by the
// file's first bytes. The lines stay where they stand in the bytes, which then hold
// the list: a large file is not copied once more.
#pragma once

#include <string_view>

#include "measurement/FileLines.h"

namespace rilvex {

// Longest line the split takes; a longer one ends the split.
inline constexpr std::size_t kLineBufferSize = 2047;

// PM01BS02: lines keep their CR LF. "***" CR LF lines are separators; the first opens
// the record section, the second ends the split. In the record section each line is
// framed as 40 binary bytes followed by the comment up to and including the next LF,
// so a line end inside the binary numbers never cuts a record, and only lines longer
// than 41 bytes are kept.
FileLines SplitRecordMode(std::string bytes);

// IMEXPORT001: lines up to and including each LF, all kept; the split stops after the
// second "***" CR LF line.
FileLines SplitExportMode(std::string bytes);

// Every other layout: printable bytes (0x20 upward, 0x80 included) and TAB make up a
// line; CR or LF ends it, and only non-empty lines are kept. Other control bytes are
// dropped, but end a line that already holds more than 128 bytes. A line that reaches
// 2047 bytes ends the split: it and the rest of the file are not read.
FileLines SplitTextMode(std::string bytes);

}  // namespace rilvex
