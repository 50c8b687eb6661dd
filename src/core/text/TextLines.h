// The lines of a file read as text, as the program's small text files (a companion
// comment file, the edit state, recent.txt, lang.txt) have always been read: CR LF and
// LF end a line and are not part of it; a last line without a line end counts too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rilvex {

std::vector<std::string> SplitTextLines(std::string_view bytes);

}  // namespace rilvex
