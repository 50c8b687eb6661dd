// The printed texts of another measurement's edit state, for filling the fields of this
// one that are still empty: the header and footer fields and the heading lines. The
// dialogs that offer "Daten aus .zi4-Datei einer anderen Messung übernehmen" and
// rilvex-batch --take-texts share it.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "editstate/Bearbeitungsstand.h"
#include "platform/Profile.h"

namespace rilvex {

struct OtherMeasurementTexts {
  std::array<std::string, kHeaderFooterFields> headerFooter;
  std::array<std::string, 3> headings;  // lines 1 to 3
};

// The texts of the edit state in `zi4`; nothing when it cannot be read, holds no key at
// all or binary bytes, with the reason in `failure` when one is given.
std::optional<OtherMeasurementTexts> ReadOtherMeasurementTexts(const std::filesystem::path& zi4,
                                                               std::string* failure = nullptr);

// The same for a dialog's import: the chosen file's folder, read or not, is where the
// next choice of a file starts.
std::optional<OtherMeasurementTexts> ImportOtherMeasurementTexts(const std::filesystem::path& zi4,
                                                                 Profile& profile);

// Every empty field (blank on the right counts as empty) takes the other's; the header
// and footer fields up to the mean speed only, not the second line of those present.
// Return whether anything changed.
bool FillEmptyHeaderFooterFields(std::span<std::string> fields, const OtherMeasurementTexts& other);
bool FillEmptyHeadings(std::span<std::string> lines, const OtherMeasurementTexts& other);
// Both into an edit state; a state that takes nothing is left untouched.
bool TakeTexts(CBearbeitungsstand& state, const OtherMeasurementTexts& other);

}  // namespace rilvex
