// recent.txt on arbitrary bytes: read, a list remembered, written and read again.
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/ScriptedPrompts.h"
#include "settings/RecentVerwaltung.h"

using namespace rilvex;

// The entry is remembered as "B 27  " with trailing blanks and expected back as "B 27", so the
// blanks must be gone by the time it is read again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& dir = fuzz::ScratchFolder();
  fuzz::WriteFile(dir / "recent.txt", fuzz::AsText(data, size));
  ScriptedPrompts prompts;
  CRecentVerwaltung recent;
  recent.Load(dir / "recent.txt", prompts);
  const std::vector<std::string> entries = recent.Fill("Strasse");
  recent.Remember("Strasse", "B 27  ", entries);
  fuzz::Keep(recent.Fill("Pruefer").size());
  if (!recent.Save(prompts)) fuzz::Fail("the scratch recent.txt could not be written");
  CRecentVerwaltung again;
  // A second object reads the file, so the check depends on what Save wrote and not on what
  // `recent` still holds in memory.
  again.Load(dir / "recent.txt", prompts);
  if (again.Fill("Strasse").front() != "B 27") fuzz::Fail("the newest entry is lost in the file");
  return 0;
}
