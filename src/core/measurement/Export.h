// The export of a drive's measured points as IMEXPORT001 text, which the import reads
// back, with the decimal character and field separator the user chose. Only drives of
// format type 1002 carry the export lines it is built from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "measurement/MessFahrtDaten.h"
#include "platform/Profile.h"

namespace rilvex {

std::string BuildExportText(const CMessFahrtDaten& drive, bool decimalComma,
                            std::string_view separator);

// The settings of the export, kept in the profile section "Export".
struct ExportSettings {
  int decimal = 0;    // 0 comma, 1 point
  int separator = 0;  // 0 tab, 1 ";", 2 ",", 3 `other`
  std::string other = "#";
};
ExportSettings LoadExportSettings(const Profile& profile);
void SaveExportSettings(Profile& profile, const ExportSettings& settings);

// The separator the settings choose; the other text trimmed at both ends.
std::string SeparatorOf(const ExportSettings& settings);
// Why the settings cannot export (the message to show with a stop icon), or nothing.
std::optional<std::string> ExportProblem(const ExportSettings& settings);

// The file name proposed for the export of a document: its title with a final ".pbs"
// (any letter case) as ".exp".
std::string ProposedExportFileName(std::string_view title);

inline constexpr std::string_view kExportSavedMessage = "Daten wurden erfolgreich gespeichert!";
// Windows-1252.
inline constexpr std::string_view kExportCopiedMessage =
    "Daten befinden sich jetzt in der Windows-Zwischenablage!";

}  // namespace rilvex
