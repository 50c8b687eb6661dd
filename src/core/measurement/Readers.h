// The readers of the measurement file layouts. Each works on the file lines of the
// drive, as the splitter cut them, fills the drive and says whether it accepts the
// file. A declining reader may leave members changed; the next one overwrites what it
// uses.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measurement/MessFahrtDaten.h"
#include "platform/Prompts.h"

namespace rilvex {

bool ReadPM01BS02(CMessFahrtDaten& drive);
bool ReadIMEXPORT001(CMessFahrtDaten& drive);
bool ReadPM01BS01(CMessFahrtDaten& drive);
bool ReadDatumColumns(CMessFahrtDaten& drive);
bool ReadStrasseList(CMessFahrtDaten& drive);
bool ReadGrenzwertList(CMessFahrtDaten& drive);
bool ReadPositionList(CMessFahrtDaten& drive);
bool ReadDatedList(CMessFahrtDaten& drive);
bool ReadPlanographList(CMessFahrtDaten& drive);
// Tried last; tells the user through `prompts` when it refuses a multi-track file.
bool ReadPrintout(CMessFahrtDaten& drive, Prompts& prompts);

// The comments of the ".PGC" file beside a "Grenzwert" list, by station (dm); empty
// when there is no such file.
std::map<int, std::string> ReadCompanionComments(const std::string& path);
// Where that file may lie: the list's extension replaced by ".PGC", or by ".pgc" as files
// copied from Windows may carry it; none for a name too short to have an extension.
std::vector<std::string> CompanionCommentPaths(const std::string& path);

struct PrintoutLine {
  long long first = 0;
  long long second = 0;
  bool marked = false;
  std::string rest;
};

// A data line of the printout: two integers, a "*" marker somewhere after the first
// character, and the rest; nothing when the line ends before the second integer.
std::optional<PrintoutLine> ParsePrintoutLine(std::string_view line);

}  // namespace rilvex
