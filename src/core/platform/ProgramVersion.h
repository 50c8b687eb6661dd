// The running program's version and the texts it is shown and stored as.
#pragma once

#include <string>

namespace rilvex {

struct ProgramVersion {
  int major = 0;
  int minor = 0;
  int build = 0;
  int revision = 0;
};

// The version this program was built as.
ProgramVersion RunningProgramVersion();

// "4.5.51.0": the version text of the imprint line and the batch tool.
std::string DottedVersionText(const ProgramVersion& v);

// "Rilvex 4.5.51": the product name with major, minor and build.
std::string ProductNameText(const ProgramVersion& v);

// "040551000": the edit-state form, "%02i%02i%02i%03i".
std::string EditStateVersionText(const ProgramVersion& v);

}  // namespace rilvex
