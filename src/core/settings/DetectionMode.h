// The seven rule sets of the automatic exceedance detection: variants of TP Eben and
// RVS 11.06.62. The edit state and the profile store the mode as its number.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace rilvex {

enum class DetectionMode : int {
  TpEben2007 = 0,  // outdated
  TpEben2017 = 1,
  Rvs2012 = 2,
  Adjacent1mBins = 3,
  Adjacent2mBins = 4,
  Troughs = 5,
  Adjacent2mBinsAndTroughs = 6,
};

inline constexpr DetectionMode kDefaultDetectionMode = DetectionMode::TpEben2017;

inline constexpr std::array<DetectionMode, 7> kDetectionModes = {
    DetectionMode::TpEben2007,
    DetectionMode::TpEben2017,
    DetectionMode::Rvs2012,
    DetectionMode::Adjacent1mBins,
    DetectionMode::Adjacent2mBins,
    DetectionMode::Troughs,
    DetectionMode::Adjacent2mBinsAndTroughs};

constexpr int ToInt(DetectionMode mode) { return static_cast<int>(mode); }
// Any number is kept as it is, so that it is written back unchanged.
constexpr DetectionMode ToDetectionMode(int number) { return static_cast<DetectionMode>(number); }
constexpr bool IsKnown(DetectionMode mode) {
  return ToInt(mode) >= 0 && ToInt(mode) < static_cast<int>(kDetectionModes.size());
}

struct DetectionModeInfo {
  std::string_view name;    // English, for the batch tool's help
  std::string optionText;   // Windows-1252, the option in the dialog "Automatische Erkennung"
  std::string reportTitle;  // Windows-1252, the heading of the evaluation pages
  std::string_view limitUnit;
  bool roundsHalfDown = false;  // p of a peak; the others round half up
};

// A number outside 0 to 6 (from a profile written elsewhere) follows the rules of mode 1.
const DetectionModeInfo& Describe(DetectionMode mode);

// A mode given as its number 0 to 6, or as its name as Describe has it (any case; the
// part in brackets may be left off: "TP Eben 2007"); nothing for anything else.
std::optional<DetectionMode> ParseDetectionMode(std::string_view text);

inline bool RoundsHalfDown(DetectionMode mode) { return Describe(mode).roundsHalfDown; }

}  // namespace rilvex
