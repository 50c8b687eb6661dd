// Import of a measurement file's bytes into a drive: the file's first bytes choose how
// it is cut into lines, then the readers are offered the lines in a fixed order and the
// first that accepts fills the drive.
#pragma once

#include <string>

#include "measurement/MessFahrtDaten.h"
#include "platform/Prompts.h"

namespace rilvex {

// Sets the file lines and, when a reader accepts, the format type and the loaded flag.
// Appends to the raw list, header text and export lines: give it a new or cleared drive.
// The printout reader tells the user through `prompts` why it refuses a multi-track
// file; no other reader says anything.
void ImportFile(CMessFahrtDaten& drive, std::string bytes, Prompts& prompts);

}  // namespace rilvex
