// What the reader tests share: a drive imported from bytes as the open sequence reads
// a file, and checks of its displayed points.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "measurement/ImportFile.h"
#include "measurement/MessFahrtDaten.h"
#include "platform/ScriptedPrompts.h"

namespace rilvex::testing {

// The readers tried in order on the bytes; the prompts see what the import tells.
inline CMessFahrtDaten Import(std::string bytes, ScriptedPrompts* seen = nullptr) {
  CMessFahrtDaten drive;
  ScriptedPrompts prompts;
  ImportFile(drive, std::move(bytes), seen ? *seen : prompts);
  return drive;
}

inline std::string ReplaceFirst(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Station, value, width, comment and marker of every displayed point.
struct Point {
  int station;
  int value;
  int width;
  std::string comment = {};
  bool marked = false;
};

inline void ExpectPoints(const CMessFahrtDaten& drive, const std::vector<Point>& points) {
  ASSERT_EQ(drive.DisplayedCount(), static_cast<int>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    const MESSUNG m = drive.RecordAt(static_cast<int>(i));
    EXPECT_EQ(m.station, points[i].station) << i;
    EXPECT_EQ(m.value, points[i].value) << i;
    EXPECT_EQ(m.width, points[i].width) << i;
    EXPECT_EQ(m.comment, points[i].comment) << i;
    EXPECT_EQ(m.marked, points[i].marked) << i;
  }
}

// Every field of every displayed point, speed and limit as well.
struct Expected {
  int station;
  int value;
  int width = 0;
  double speed = -1.0;
  int limit = -1;
  std::string comment = {};
  bool marked = false;
};

inline void ExpectRecords(const CMessFahrtDaten& drive, const std::vector<Expected>& expected) {
  ASSERT_EQ(drive.DisplayedCount(), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const MESSUNG m = drive.RecordAt(static_cast<int>(i));
    const Expected& e = expected[i];
    EXPECT_EQ(m.station, e.station) << i;
    EXPECT_EQ(m.value, e.value) << i;
    EXPECT_EQ(m.width, e.width) << i;
    EXPECT_EQ(m.speed, e.speed) << i;
    EXPECT_EQ(m.limit, e.limit) << i;
    EXPECT_EQ(m.comment, e.comment) << i;
    EXPECT_EQ(m.marked, e.marked) << i;
  }
}

}  // namespace rilvex::testing
