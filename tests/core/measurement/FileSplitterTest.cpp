#include "measurement/FileSplitter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace rilvex {
namespace {

using Lines = std::vector<std::string>;

// 40 binary bytes: five doubles, the third byte of the first 0x0A when asked.
std::string Binary(bool lineFeedInside = false) {
  std::string bytes(40, '\x01');
  if (lineFeedInside) bytes[2] = '\n';
  return bytes;
}

TEST(FileSplitter, RecordModeFramesRecords) {
  const std::string empty = Binary() + "\r\n";  // 42 bytes: a record
  const std::string lfOnly = Binary() + "\n";   // 41 bytes: dropped
  const std::string lineFeedInside = Binary(true) + "Riss\r\n";
  const std::string bytes = "PM01BS02\r\nKopf|1\r\n***\r\n" + empty + lfOnly + lineFeedInside +
                            "***\r\n" + Binary() + "after\r\n";
  EXPECT_EQ(SplitRecordMode(bytes).ToVector(),
            (Lines{"PM01BS02\r\n", "Kopf|1\r\n", "***\r\n", empty, lineFeedInside, "***\r\n"}));
}

TEST(FileSplitter, RecordModeSeparatorsNeedCrLf) {
  // "***" with LF alone is no separator, so nothing is framed and short lines are kept.
  EXPECT_EQ(SplitRecordMode("PM01BS02\n***\nab\r\n").ToVector(),
            (Lines{"PM01BS02\n", "***\n", "ab\r\n"}));
  // A record section running to the end keeps its records; the short tail goes.
  const std::string record = Binary() + "x\r\n";
  EXPECT_EQ(SplitRecordMode("P\r\n***\r\n" + record + "\r\n").ToVector(),
            (Lines{"P\r\n", "***\r\n", record}));
}

TEST(FileSplitter, OverlongLineEndsTheSplit) {
  const std::string longLine = std::string(2046, 'x') + "\r\n";  // 2048 bytes
  const std::string fits = std::string(2045, 'y') + "\r\n";      // 2047 bytes
  EXPECT_EQ(SplitRecordMode("P\r\n" + fits + longLine + "z\r\n").ToVector(),
            (Lines{"P\r\n", fits}));
  EXPECT_EQ(SplitExportMode("P\r\n" + longLine + "z\r\n").ToVector(), (Lines{"P\r\n"}));
}

TEST(FileSplitter, ExportModeKeepsEveryLineUpToTheSecondSeparator) {
  EXPECT_EQ(SplitExportMode("IMEXPORT001\r\n***\r\n1\r\n\r\n***\r\nrest\r\n").ToVector(),
            (Lines{"IMEXPORT001\r\n", "***\r\n", "1\r\n", "\r\n", "***\r\n"}));
}

TEST(FileSplitter, TextMode) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const std::string long129(129, 'a');
  const Case cases[] = {
      {"a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}},
      {"a\r\n\r\n\n\nb\r\n", {"a", "b"}},      // no empty lines
      {"x\ty\x80\xFF\r\n", {"x\ty\x80\xFF"}},  // TAB and high bytes stay
      {"a\x01"
       "b\x1F"
       "c\r\n",
       {"abc"}},  // other controls are dropped
      {long129 + "\x01"
                 "b\r\n",
       {long129, "b"}},  // ... or end a long line
      {std::string(128, 'a') + "\x01"
                               "b\r\n",
       {std::string(128, 'a') + "b"}},
      {"a\r\n" + std::string(2047, 'x') + "\r\nb\r\n", {"a"}},  // 2047 bytes end the split
      {"a\r\n" + std::string(2046, 'x') + "\r\nb\r\n", {"a", std::string(2046, 'x'), "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitTextMode(c.bytes).ToVector(), c.lines);
}

}  // namespace
}  // namespace rilvex
