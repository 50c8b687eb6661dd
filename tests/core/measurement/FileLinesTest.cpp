#include "measurement/FileLines.h"

#include <gtest/gtest.h>

#include <string>

namespace rilvex {
namespace {

void Upper(std::string_view line, std::string& text) {
  text.assign(line);
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
}

// A rendered line reads as its render of the bytes it stands on, each time; replacing
// it ends that, and a text taken from its render can go anywhere in the list.
TEST(FileLines, RenderedLinesAreMadeWhenRead) {
  FileLines lines;
  for (const char* line : {"kopf", "satz eins", "satz zwei"}) lines.Append(line);
  lines.SetRender(Upper);
  lines.MarkRendered(1);
  lines.MarkRendered(2);
  EXPECT_EQ(lines[0], "kopf");
  EXPECT_EQ(lines[1], "SATZ EINS");
  EXPECT_EQ(lines[2], "SATZ ZWEI");
  EXPECT_EQ(lines[1], "SATZ EINS");

  lines.Replace(2, lines[2].substr(0, 4));  // shorter: in place
  EXPECT_EQ(lines[2], "SATZ");
  lines.Replace(1, std::string(lines[1]) + " und mehr");  // longer: appended
  EXPECT_EQ(lines[1], "SATZ EINS und mehr");
  lines.MarkRendered(0);
  lines.Append(lines[0]);
  EXPECT_EQ(lines.ToVector(),
            (std::vector<std::string>{"KOPF", "SATZ EINS und mehr", "SATZ", "KOPF"}));
}

}  // namespace
}  // namespace rilvex
