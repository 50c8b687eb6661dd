// What "Vorgaben für neue Fahrten" proposes for the sections of a drive opened for the
// first time: a limit value, factor k and unit price. Kept in the profile beside the
// drive settings defaults, never in a ".zi4": once proposed, a drive's sections hold
// their own values.
#pragma once

#include <string>
#include <string_view>

#include "platform/Profile.h"

namespace rilvex {

inline constexpr std::string_view kSectionDefaultsSection = "Vorgaben";

struct SectionDefaults {
  // As the section editor writes them: limit in mm with one decimal, k and unit price
  // with two; empty for none.
  std::string limit;
  std::string factorK;
  std::string unitPrice;

  // The limit in tenths of a millimetre, 0 for none.
  int LimitTenths() const;
  // Each field cleaned as the section editor cleans it.
  void Normalise();

  void LoadProfile(const Profile& profile);
  void SaveProfile(Profile& profile) const;
  friend bool operator==(const SectionDefaults&, const SectionDefaults&) = default;
};

}  // namespace rilvex
