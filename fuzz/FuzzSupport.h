// What the fuzz targets share: a private scratch folder, whole-file writing, and the
// first lines of each layout, so that one byte of the input can steer it to any reader.
#pragma once

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "SampleGenerator.h"

namespace rilvex::fuzz {

// One folder per process: parallel jobs must not share files.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() /
             ("rilvex-fuzz-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The header lines of every layout as the generator writes them; selector 0 and any
// above the ten layouts add nothing, so raw bytes are fuzzed too.
inline std::string_view LayoutPrefix(std::uint8_t selector) {
  using samplegen::Layout;
  static const Layout kLayouts[] = {
      Layout::PM01BS02,       Layout::IMEXPORT001,   Layout::PM01BS01,     Layout::DatumColumns,
      Layout::StrasseList,    Layout::GrenzwertList, Layout::PositionList, Layout::DatedList,
      Layout::PlanographList, Layout::Printout,
  };
  static const auto prefixes = [] {
    std::array<std::string, 10> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
      samplegen::SampleOptions options;
      options.layout = kLayouts[i];
      options.points = 3;
      const std::string text = samplegen::GenerateSample(options);
      long long lines = samplegen::HeaderLineCount(options);
      std::size_t end = 0;
      while (lines-- > 0 && end < text.size()) {
        const std::size_t lf = text.find('\n', end);
        end = lf == std::string::npos ? text.size() : lf + 1;
      }
      out[i] = text.substr(0, end);
    }
    return out;
  }();
  const std::size_t i = selector % 16;
  return i >= 1 && i <= prefixes.size() ? std::string_view(prefixes[i - 1]) : std::string_view();
}

// The input cut at the first `separator`: the part before and the part after (empty
// when there is none).
inline std::pair<std::string_view, std::string_view> SplitAt(std::string_view input,
                                                             std::string_view separator) {
  const std::size_t at = input.find(separator);
  if (at == std::string_view::npos) return {input, {}};
  return {input.substr(0, at), input.substr(at + separator.size())};
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Keeps a result alive, so that computing it is not optimised away.
inline volatile std::size_t keptValue = 0;
inline void Keep(std::size_t n) { keptValue = n; }

// A property that fails is reported like a crash, with the input kept.
[[noreturn]] inline void Fail(const char* what) {
  std::fputs(what, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace rilvex::fuzz
