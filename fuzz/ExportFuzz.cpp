// The IMEXPORT001 export of a fuzzed drive, with either decimal character and each
// separator the dialog offers, read back by the import to the same points; and the
// dialog's settings logic on fuzzed profile values.
#include <cstdint>

#include "FuzzSupport.h"
#include "measurement/Export.h"
#include "measurement/ImportFile.h"
#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"

using namespace rilvex;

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
  for (std::size_t i = 0; i < drive.Raw().size(); ++i) {
    if (again.Raw()[i].station != drive.Raw()[i].station ||
        again.Raw()[i].value != drive.Raw()[i].value)
      fuzz::Fail("a point of the export reads back changed");
  }
  return 0;
}
