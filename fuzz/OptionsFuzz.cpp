// What rilvex-batch evaluate makes of its option values, on a generated drive: each
// line of the input is one value, its first character saying which ("m" --mode,
// "t" --trough, "s" --section, "x" --exclude), turned into sections, excluded ranges
// and the detection choice as the command does. The first byte chooses the layout and
// the direction of the drive. The parsing of the command line itself is Qt's, which
// ends the process on a bad option, so it is left out here.
#include <optional>
#include <string>
#include <vector>

#include "FuzzDocument.h"
#include "evaluation/Abschnitte.h"
#include "measurement/RecordBuilding.h"
#include "text/Numbers.h"

using namespace rilvex;

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// "START_M:WIDTH_CM:LIMIT_MM:K:PRICE[:0]" as the section group the command stores.
std::optional<std::string> SectionGroup(std::string_view text) {
  const auto parts = Split(text, ':');
  if (parts.size() < 5 || parts.size() > 6 || (parts.size() == 6 && parts[5] != "0"))
    return std::nullopt;
  const auto start = RoundToStored(ParseDecimal(parts[0]) * 10.0);
  const auto limit = RoundToStored(ParseDecimal(parts[2]) * 10.0);
  if (!start || !limit) return std::nullopt;
  return "[" + FormatInt(*start) + "|" + FormatInt(ParseLeadingInt(parts[1])) + "|" +
         (*limit > 0 ? FormatInt(*limit) : std::string()) + "|10|" + std::string(parts[3]) + "|" +
         std::string(parts[4]) + "|" + (parts.size() == 6 ? "0" : "1") + "||||]";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const auto drives = [] {
    std::vector<std::string> out;
    for (const bool descending : {false, true}) {
      for (int layout = 0; layout < 10; ++layout) {
        samplegen::SampleOptions o;
        o.layout = static_cast<samplegen::Layout>(layout);
        o.points = 400;
        o.descending = descending;
        out.push_back(std::string(1, '\0') + samplegen::GenerateSample(o));
      }
    }
    return out;
  }();
  const std::string& file = drives[data[0] % drives.size()];
  fuzz::OpenedDocument f(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  if (!f.opened) return 0;
  CRilvexDoc& doc = f.doc;

  int mode = 1;
  std::optional<std::string> trough;
  std::string sections;
  for (const std::string_view line : Split(fuzz::AsText(data + 1, size - 1), '\n')) {
    if (line.empty()) continue;
    const std::string_view value = line.substr(1);
    switch (line[0]) {
      case 'm':
        mode = ParseLeadingInt(value);
        if (mode < 0 || mode > 6) return 0;  // refused by the command
        break;
      case 't':
        trough = std::string(value);
        break;
      case 's': {
        const auto group = SectionGroup(value);
        if (!group) return 0;  // refused by the command
        sections += *group;
        break;
      }
      case 'x': {
        const auto parts = Split(value, ':');
        if (parts.size() != 2) return 0;
        doc.Excluded().Add(StationFieldDecimetres(parts[0]), StationFieldDecimetres(parts[1]), "");
        break;
      }
      default:
        break;
    }
  }
  if (!sections.empty()) {
    const CMessFahrtDaten& drive = doc.Drive();
    AbschnittListe list;
    list.Load(sections, drive.RangeStart(), drive.RangeEnd());
    if (!list.Sections().empty()) {
      list.MutableSections().front().start = drive.RangeStart();
      list.Normalise();
    }
    list.Store(drive);
    SetSections(doc.EditState(), list.ToText(), drive);
  }
  f.Detect(mode, trough);
  f.ReportAndClose();
  return 0;
}
