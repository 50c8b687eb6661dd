// Reading the program's input files, always read-only.
#pragma once

#include <filesystem>
#include <string>

namespace rilvex {

// The whole file into `bytes`, with room for two more bytes; returns the system's
// reason when it cannot be read, else the empty text.
std::string ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace rilvex
