// The IMEXPORT001 export of a fuzzed drive, with either decimal character and each
// separator the dialog offers, read back by the import to the same points; and the
// dialog's settings logic on fuzzed profile values.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "measurement/Export.h"
#include "measurement/ImportFile.h"
#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"

using namespace rilvex;

namespace {

// Value (mm) and station (km) of each record as its export line gives them.
std::vector<std::pair<double, double>> ExportedNumbers(const CMessFahrtDaten& drive) {
  std::vector<std::pair<double, double>> numbers;
  int separators = 0;
  for (std::size_t k = 0; k < drive.ExportLines().size(); ++k) {
    std::string line = drive.ExportLines().LineAt(k);
    if (line.starts_with("***")) {
      if (++separators == 2) break;
      continue;
    }
    if (separators != 1) continue;
    for (std::size_t at; (at = line.find("_D_")) != std::string::npos;) line.replace(at, 3, ".");
    const std::size_t first = line.find("_S_");
    if (first == std::string::npos) return {};
    numbers.emplace_back(std::strtod(line.c_str(), nullptr),
                         std::strtod(line.c_str() + first + 3, nullptr));
  }
  return numbers;
}

// Whether `text` × `scale` lies within half a millionth × `scale` of the half between
// the neighbouring steps a and b.
bool OnBoundary(double text, double scale, int a, int b) {
  if (std::abs(static_cast<long long>(a) - b) != 1) return false;
  return std::abs(text * scale - (std::min(a, b) + 0.5)) <= 5e-7 * scale * (1 + 1e-9);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The high bits of the first byte choose decimal character and separator; the text
  // after the first line feed, up to the next, is the other separator.
  const std::string_view input = fuzz::AsText(data + 1, size - 1);
  const auto [first, rest] = fuzz::SplitAt(input, "\n");
  MemoryProfile profile;
  ExportSettings settings;
  settings.decimal = data[0] >> 7;
  settings.separator = (data[0] >> 5) & 3;
  settings.other = fuzz::SplitAt(rest, "\n").first;
  SaveExportSettings(profile, settings);
  const ExportSettings loaded = LoadExportSettings(profile);
  if (loaded.decimal != settings.decimal || loaded.separator != settings.separator)
    fuzz::Fail("the export settings do not read back");
  fuzz::Keep(ProposedExportFileName(first).size());
  const std::optional<std::string> problem = ExportProblem(loaded);

  std::string bytes(fuzz::LayoutPrefix(data[0]));
  bytes.append(input);
  CMessFahrtDaten drive;
  ScriptedPrompts prompts;
  ImportFile(drive, std::move(bytes), prompts);
  if (!drive.IsLoaded() || problem || drive.FormatType() != kFormatPM01BS02) return 0;
  const std::string text = BuildExportText(drive, loaded.decimal == 0, SeparatorOf(loaded));
  CMessFahrtDaten again;
  ImportFile(again, text, prompts);
  // Without its closing "***" a PM01BS02 file loads, but the IMEXPORT001 text it gives
  // is declined; and a separator of the user's own may hold digits.
  if (drive.IsIncomplete() || loaded.separator == 3) return 0;
  if (!again.IsLoaded() || again.Raw().size() != drive.Raw().size())
    fuzz::Fail("the export does not read back");
  // The export writes each stored number with six decimals, as the format has it, and
  // the import rounds what it reads to 0.1 mm and 1 dm. A stored number within half a
  // millionth of the boundary between two of those steps (float32 0.35 is stored as
  // 0.34999999, read as 0.3 mm, exported as "0.350000") therefore reads back one step
  // away; the text is then the truer figure, and that point is the one exception.
  const std::vector<std::pair<double, double>> exported = ExportedNumbers(drive);
  const bool known = exported.size() == drive.Raw().size();
  for (std::size_t i = 0; i < drive.Raw().size(); ++i) {
    const MESSUNG& before = drive.Raw()[i];
    const MESSUNG& after = again.Raw()[i];
    const bool value = after.value == before.value ||
                       (known && OnBoundary(exported[i].first, 10, before.value, after.value));
    const bool station =
        after.station == before.station ||
        (known && OnBoundary(exported[i].second, 10000, before.station, after.station));
    if (!value || !station) fuzz::Fail("a point of the export reads back changed");
  }
  return 0;
}
