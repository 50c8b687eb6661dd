/*
 * Supplies printed labels by key. The constructor fills the map with the German column of the
 * built-in rows, Load then lays the rows of a file over them, and Lookup reads the result. A key
 * the file does not mention keeps its German text, and a key only the file has is added.
 */
#include "settings/LanguageTable.h"

#include <cerrno>

#include "platform/Files.h"
#include "text/Fields.h"
#include "text/TextLines.h"

namespace rilvex {

std::string_view BuiltInLanguageRows() {
  // Windows-1252: ü 0xFC, ß 0xDF, ö 0xF6, ä 0xE4.
  return "{KEY}{DE}{EN}\n"
         "{LANGUAGE_NAME}{German}{English}\n"
         "{PLOTPAGE_HEADLINE}{Diagramm der Ebenheitsmessung mit dem Planografen}{4-m Straight Edge "
         "Testresults}\n"
         "{PLOTPAGE_Y_AXIS}{Abweichung [mm]}{Difference [mm]}\n"
         "{PLOTPAGE_DATE}{Messung vom}{Date}\n"
         "{PLOTPAGE_CLIENT}{Dienststelle}{Client}\n"
         "{PLOTPAGE_DEPARTMENT}{Abteilung}{Department}\n"
         "{PLOTPAGE_TESTED_BY}{Pr\xFC"
         "fer}{Tested by}\n"
         "{PLOTPAGE_PROJECT}{Str.-Typ}{Project}\n"
         "{PLOTPAGE_PROJECT_NO}{Str.-Nr.}{Project Number}\n"
         "{PLOTPAGE_REQUIREMENT}{Grenzwert}{Requirement}\n"
         "{PLOTPAGE_REQUIREMENTS}{Grenzwerte}{Requirements}\n"
         "{PLOTPAGE_SCALE_LEVEL}{Ma\xDF"
         "stab H\xF6he}{Scale Level}\n"
         "{PLOTPAGE_SCALE_LENGTH}{Ma\xDF"
         "stab L\xE4nge}{Scale Length}\n"
         "{PLOTPAGE_DOCUMENTATION}{Bearbeitungsstand}{Documentation}\n"
         "{PLOTPAGE_FILES}{Dateien}{Files}\n"
         "{PLOTPAGE_PAGE_A_OF_B}{Seite %%A%% von %%B%%}{Page %%A%% of %%B%%}\n"
         "{PLOTPAGE_ENCLOSURE}{Anlage}{Enclosure}\n"
         "{PLOTPAGE_REQUIREMENT_SECTION_SEPARATOR}{GW}{req.}\n"
         "{PLOTPAGE_LANE_WIDTH_SECTION_SEPARATOR}{FSB}{width}\n";
}

LanguageTable::LanguageTable() {
  const std::string_view rows = BuiltInLanguageRows();
  for (int i = 0;; ++i) {
    // The first empty line ends the loop, here the one after the last LF. An empty line between
    // the rows would cut off all that follow it.
    const std::string line = FieldAtSeparator(rows, "\n", i);
    if (line.empty()) break;
    rows_[GroupAt(line, "{", "}", 0)] = GroupAt(line, "{", "}", 1);
  }
}

bool LanguageTable::Load(const std::filesystem::path& path, std::string* failure) {
  std::string bytes;
  int number = 0;
  if (std::string reason = ReadWholeFile(path, bytes, &number, kMaxTableFileBytes);
      !reason.empty()) {
    // A missing file is the normal case and leaves `failure` as the caller passed it, although the
    // result is false as well.
    if (failure && number != ENOENT) *failure = std::move(reason);
    return false;
  }
  for (const std::string& line : SplitTextLines(bytes)) {
    std::string key = GroupAt(line, "{", "}", 0);
    if (key.empty()) continue;
    // Group 2 is the third column, where the constructor takes group 1. If a key occurs twice, the
    // later line wins.
    rows_[std::move(key)] = GroupAt(line, "{", "}", 2);
  }
  return true;
}

std::string LanguageTable::Lookup(std::string_view key, bool withColon) const {
  const auto it = rows_.find(key);
  // An unknown key with colon gives "ERROR :", "PLOTPAGE_DATE" gives "Messung vom :", and an empty
  // label stays empty so that no lone colon is printed.
  std::string text = it == rows_.end() ? std::string("ERROR") : it->second;
  if (withColon && !text.empty()) text += " :";
  return text;
}

}  // namespace rilvex
