// One measurement point of a drive.
#pragma once

#include <string>

namespace rilvex {

struct MESSUNG {
  int value = 0;        // measured unevenness, 0.1 mm
  int station = 0;      // position along the road, dm
  bool marked = false;  // carries a measurement comment marker
  std::string comment;  // Windows-1252
  int width = 0;        // lane width, cm; 0 when the file has none
  double speed = -1.0;  // km/h; valid when >= 0
  int limit = -1;       // limit value, 0.1 mm; -1 means none
};

}  // namespace rilvex
