/*
 * Gives the version numbers set at build time and turns them into the texts for display and for
 * the edit state.
 */
#include "platform/ProgramVersion.h"

#include "platform/ProgramVersionNumbers.h"
#include "text/Numbers.h"

namespace rilvex {

namespace {

// "%0*i": zeros go between the sign and the digits until the text is width long.
std::string ZeroPadded(int value, std::size_t width) {
  std::string text = FormatInt(value);
  // A minus stays in front: -5 at width 3 becomes "-05". A text already long enough is never cut.
  if (text.size() < width) text.insert(value < 0 ? 1 : 0, width - text.size(), '0');
  return text;
}

}  // namespace

ProgramVersion RunningProgramVersion() {
  return {version_numbers::kMajor, version_numbers::kMinor, version_numbers::kBuild,
          version_numbers::kRevision};
}

std::string DottedVersionText(const ProgramVersion& v) {
  return FormatInt(v.major) + "." + FormatInt(v.minor) + "." + FormatInt(v.build) + "." +
         FormatInt(v.revision);
}

std::string ProductNameText(const ProgramVersion& v) {
  return "Rilvex " + FormatInt(v.major) + "." + FormatInt(v.minor) + "." + FormatInt(v.build);
}

std::string EditStateVersionText(const ProgramVersion& v) {
  return ZeroPadded(v.major, 2) + ZeroPadded(v.minor, 2) + ZeroPadded(v.build, 2) +
         ZeroPadded(v.revision, 3);
}

}  // namespace rilvex
