// The readers of the measurement file layouts. Each works on the file lines of the
// drive, as the splitter cut them, fills the drive and says whether it accepts the
// file. A declining reader may leave members changed; the next one overwrites what it
// uses.
#pragma once

#include "measurement/MessFahrtDaten.h"

namespace rilvex {

bool ReadPM01BS02(CMessFahrtDaten& drive);
bool ReadIMEXPORT001(CMessFahrtDaten& drive);
bool ReadPM01BS01(CMessFahrtDaten& drive);
bool ReadDatumColumns(CMessFahrtDaten& drive);

}  // namespace rilvex
