// ImportFile on arbitrary bytes. The first byte may put a layout's header lines in
// front, so that every reader gets past its first checks.
#include <cstdint>

#include "FuzzSupport.h"
#include "measurement/ImportFile.h"
#include "platform/ScriptedPrompts.h"

using namespace rilvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string bytes(fuzz::LayoutPrefix(data[0]));
  bytes.append(fuzz::AsText(data + 1, size - 1));
  CMessFahrtDaten drive;
  ScriptedPrompts prompts;
  ImportFile(drive, std::move(bytes), prompts);
  if (!drive.IsLoaded()) return 0;
  // What the views read of every accepted drive.
  for (int i = 0; i < drive.DisplayedCount(); ++i) fuzz::Keep(drive.RecordAt(i).comment.size());
  int start = 0, end = 0;
  drive.FullRange(start, end);
  drive.ResetRangeToFullAndRebuild();
  fuzz::Keep(drive.FileText().size());
  return 0;
}
