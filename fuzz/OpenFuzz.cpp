// The whole open sequence on a fuzzed measurement file and ".zi4", detection in every
// mode, the report program and the close, which writes the ".zi4".
#include "FuzzDocument.h"

using namespace rilvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::OpenedDocument f(data, size);
  if (!f.opened) return 0;
  for (int mode = 0; mode <= 6; ++mode) f.Detect(mode);
  f.ReportAndClose();
  return 0;
}
