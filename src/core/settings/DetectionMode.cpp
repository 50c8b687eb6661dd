/*
 * Holds the texts, limit unit and rounding rule of each detection mode in one table and turns
 * typed text into a mode. Describe is the access to that table, and ParseDetectionMode compares
 * its input with the names found there, so a renamed row is accepted under its new name without a
 * change to the parser.
 */
#include "settings/DetectionMode.h"

#include "text/Cp1252.h"
#include "text/StringUtil.h"

namespace rilvex {

using namespace literals;

const DetectionModeInfo& Describe(DetectionMode mode) {
  static const std::string k2007 =
      "Diagrammauswertung nach TP Eben – Berührende Messungen (Ausgabe 2007)"_cp1252;
  static const std::string k2017 =
      "Diagrammauswertung nach TP Eben – Berührende Messungen (Ausgabe 2017)"_cp1252;
  static const std::string kRvs =
      "Diagrammauswertung nach RVS 11.06.62 – Ebenheitsmessung (Ausgabe 2012)"_cp1252;
  // The mode number is the index, so the rows must stand in the order of the enum. The option
  // texts count from 1 instead: mode 4 reads "5 - ...", and "2,5,6" in the last row means modes 1,
  // 4 and 5.
  static const std::array<DetectionModeInfo, 7> kModes = {{
      {"TP Eben 2007 (outdated)", "1- Erkennung nach TP-Eben 2007 durchführen (veraltet)"_cp1252,
       k2007, "mm/4m", true},
      {"TP Eben 2017", "2 - Erkennung nach TP-Eben 2017 durchführen"_cp1252, k2017, "mm/2m", false},
      {"RVS 11.06.62 (2012)",
       "3 - Erkennung nach RVS 11.06.62 - Ebenheitsmessung (Ausgabe 2012)"_cp1252, kRvs, "mm/4m",
       true},
      {"one maximum in adjacent 1 m bins",
       "4 - Bei benachbarten 1m Bereichen wird nur ein Maximum berücksichtigt"_cp1252, k2017,
       "mm/2m", false},
      {"one maximum in adjacent 2 m bins",
       "5 - Bei benachbarten 2m Bereichen wird nur ein Maximum berücksichtigt"_cp1252, k2017,
       "mm/2m", false},
      {"one maximum per trough over 6 m",
       "6 - Bei \"Mulden\" größer 6 m unter der angegebenen Grenze wird nur ein Maximum "
       "berücksichtigt "_cp1252,
       k2017, "mm/2m", false},
      {"modes 4 and 5 together", "7 - Kombination aus 2,5,6 (s.o.)"_cp1252, k2017, "mm/2m", false},
  }};
  return kModes[static_cast<std::size_t>(IsKnown(mode) ? ToInt(mode)
                                                       : ToInt(kDefaultDetectionMode))];
}

namespace {

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::optional<DetectionMode> ParseDetectionMode(std::string_view text) {
  const std::string wanted = LowerAscii(TrimCSpace(text));
  // A single digit is the mode number, not the number in the option text: "3" gives
  // Adjacent1mBins, shown as option 4. "7" goes on to the names and matches none.
  if (wanted.size() == 1 && wanted[0] >= '0' && wanted[0] <= '6')
    return ToDetectionMode(wanted[0] - '0');
  for (const DetectionMode mode : kDetectionModes) {
    const std::string name = LowerAscii(Describe(mode).name);
    // Without " (" find returns npos and substr takes the whole name; "tp eben 2007 (outdated)"
    // gives "tp eben 2007". The view points into `name`, which has to outlive it.
    const std::string_view bare = std::string_view(name).substr(0, name.find(" ("));
    if (!wanted.empty() && (wanted == name || wanted == bare)) return mode;
  }
  return std::nullopt;
}

}  // namespace rilvex
