// What the program holds application-wide for one run: the defaults for new drives,
// the recent-entry store, the language table, the version text and whether a print
// job runs. One object, owned by whoever runs the program (the desktop program's
// application object, a batch command), handed to what needs it: the engine keeps no
// global state of its own.
#pragma once

#include <string>

#include "settings/FahrtEinstellungen.h"
#include "settings/LanguageTable.h"
#include "settings/RecentVerwaltung.h"
#include "settings/SectionDefaults.h"

namespace rilvex {

struct ApplicationContext {
  FahrtEinstellungen defaults;  // for new drives
  SectionDefaults sectionDefaults;  // limit, k and unit price of a new drive's sections
  CRecentVerwaltung recent;
  LanguageTable language;
  std::string versionText;  // "%i.%i.%i.%i", for the imprint line
  bool printJobRunning = false;
  // Shared by all views: the next strip drawn on page 1 gives every exceedance the page
  // it is expected on.
  bool exceedancePagesPending = true;
};

}  // namespace rilvex
