// The ".zi4" reader on arbitrary bytes, then a save and a re-read. The first save may
// settle hand-edited values (a settings key written twice takes its "%d" text), so a
// file saved after the re-read must read back to the same file again.
#include <cstdint>

#include "FuzzSupport.h"
#include "editstate/Bearbeitungsstand.h"
#include "editstate/EditStateValues.h"
#include "platform/ScriptedPrompts.h"

using namespace rilvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& dir = fuzz::ScratchFolder();
  fuzz::WriteFile(dir / "in.zi4", fuzz::AsText(data, size));
  const FahrtEinstellungen defaults;
  CBearbeitungsstand state;
  state.LoadFile(dir / "in.zi4", defaults);

  // The typed face every consumer of the map relies on.
  fuzz::Keep(state.ShownRange().from);
  fuzz::Keep(state.Kilometrage().has_value());
  fuzz::Keep(state.StarTexts().size());
  fuzz::Keep(state.FreeTexts().size());
  fuzz::Keep(state.RangeTexts().size());
  fuzz::Keep(state.ExcludedRangeEntries().size());
  const auto exceedances = state.StoredExceedances();
  fuzz::Keep(FormatExceedances(exceedances).size());
  fuzz::Keep(state.Remarks().size());
  fuzz::Keep(ParseHeaderItems(state.HeaderData()).size());
  fuzz::Keep(state.HeaderFooterFields()[kPresent2].size());
  fuzz::Keep(state.WholeRouteStatistics()[0].size());
  for (int n = 1; n <= 4; ++n) fuzz::Keep(state.ComparisonDrive(n).path.size());

  ScriptedPrompts prompts;
  state.SetPath(dir / "out.zi4");
  if (!state.SaveFile(prompts)) fuzz::Fail("the scratch .zi4 could not be written");
  CBearbeitungsstand again;
  if (!again.LoadFile(dir / "out.zi4", defaults)) fuzz::Fail("a saved .zi4 does not read");
  if (!again.SaveFile(prompts)) fuzz::Fail("the scratch .zi4 could not be written");
  const std::string saved = fuzz::ReadFile(dir / "out.zi4");
  CBearbeitungsstand third;
  third.LoadFile(dir / "out.zi4", defaults);
  if (!third.SaveFile(prompts)) fuzz::Fail("the scratch .zi4 could not be written");
  if (fuzz::ReadFile(dir / "out.zi4") != saved) fuzz::Fail("a saved .zi4 changes when re-read");
  return 0;
}
