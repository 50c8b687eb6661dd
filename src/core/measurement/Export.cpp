/*
 * Writes a drive's export lines as text with the chosen separator and decimal sign, and loads,
 * saves and checks that choice. ExportProblem should be asked before SeparatorOf's result goes
 * into BuildExportText, which checks nothing itself.
 */
#include "measurement/Export.h"

#include "text/StringUtil.h"

namespace rilvex {

std::string BuildExportText(const CMessFahrtDaten& drive, bool decimalComma,
                            std::string_view separator) {
  // The header names the separator; a tab is spelled out as "TABULATOR" to be readable there.
  std::string text =
      ReplaceAll("IMEXPORT001 FELDTRENNER=" + std::string(separator), "\t", "TABULATOR");
  text += "\r\n";
  const ExportLines& lines = drive.ExportLines();
  // The first export line is the file's own first line, which is never exported.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // The decimal sign goes in first, so the separator's own text is not searched for "_D_". With
    // comma and ";", "12_D_5_S_3" becomes "12,5;3".
    const std::string line = ReplaceAll(lines.LineAt(i), "_D_", decimalComma ? "," : ".");
    text += ReplaceAll(line, "_S_", separator);
    text += "\r\n";
  }
  return text;
}

ExportSettings LoadExportSettings(const Profile& profile) {
  return {profile.GetInt("Export", "radioDezimalzeichen", 0),
          profile.GetInt("Export", "radioSeperator", 0),
          profile.GetString("Export", "SeperatorString", "#")};
}

void SaveExportSettings(Profile& profile, const ExportSettings& settings) {
  profile.SetInt("Export", "radioDezimalzeichen", settings.decimal);
  profile.SetInt("Export", "radioSeperator", settings.separator);
  profile.SetString("Export", "SeperatorString", settings.other);
}

std::string SeparatorOf(const ExportSettings& settings) {
  switch (settings.separator) {
    case 0:
      return "\t";
    case 1:
      return ";";
    case 2:
      return ",";
    default:
      // Trimming turns a separator of blanks into an empty one, which ExportProblem then refuses.
      return std::string(TrimCSpace(settings.other));
  }
}

std::optional<std::string> ExportProblem(const ExportSettings& settings) {
  const std::string separator = SeparatorOf(settings);
  if (separator.empty())
    return "Bitte Feldtrenner eingeben!\r\nLeerzeichen sind nicht zul\xE4ssig.";
  // 0 stands for the comma, any other value for the point.
  const bool comma = settings.decimal == 0;
  if ((comma && separator == ",") || (!comma && separator == "."))
    return "Dezimalzeichen und Feldtrenner m\xFCssen sich unterscheiden.";
  return std::nullopt;
}

std::string ProposedExportFileName(std::string_view title) {
  std::string name(title);
  // The ending is compared in lower case, so "A.PBS" becomes "A.exp"; other names stay unchanged.
  if (name.size() >= 4) {
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ending == ".pbs") name.replace(name.size() - 4, 4, ".exp");
  }
  return name;
}

}  // namespace rilvex
