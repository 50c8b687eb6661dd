// One measurement point of a drive.
#pragma once

#include <string>

namespace rilvex {

// The members are ordered by size, so that a record takes 64 bytes, not 72: a drive
// holds millions of them.
struct MESSUNG {
  int value = 0;        // measured unevenness, 0.1 mm
  int station = 0;      // position along the road, dm
  int width = 0;        // lane width, cm; 0 when the file has none
  int limit = -1;       // limit value, 0.1 mm; -1 means none
  double speed = -1.0;  // km/h; valid when >= 0
  std::string comment;  // Windows-1252
  bool marked = false;  // carries a measurement comment marker
};

}  // namespace rilvex
