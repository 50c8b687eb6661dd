// The Windows side of the atomic write (see Files.h).
#pragma once

#ifdef _WIN32

#include <filesystem>
#include <string_view>

#include "platform/Files.h"

namespace rilvex {

WriteError WriteFileAtomicallyOnWindows(const std::filesystem::path& path,
                                        std::string_view bytes);

}  // namespace rilvex

#endif
