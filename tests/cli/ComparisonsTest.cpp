// rilvex-batch evaluate --comparisons: the four comparison drives as the document loaded
// them, checked against the generated points moved by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <fstream>

#include "BatchRun.h"
#include "SampleGenerator.h"

namespace rilvex {
namespace {

using samplegen::Layout;

// Checks the comparison drives that rilvex-batch reports against points worked out here from the
// same sample options. MainWith lets the program store a .zi4 beside a main drive and then edits
// its bytes; Slots runs the program on that drive and takes the array from its JSON; PointsOf
// turns one entry into points. FilePoints gives the points as the file holds them, and the three
// functions after it renumber or reorder them into the expected sequence. The sequences are
// compared whole, so the order of the points counts as much as their values.
struct Point {
  long long station;
  // Tenths of a millimetre, while the generator gives hundredths.
  long long value;
  friend bool operator==(const Point&, const Point&) = default;
};

class Comparisons : public ::testing::Test {
 protected:
  QString Write(const QString& name, const std::string& bytes) {
    const QString path = dir_.filePath(name);
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
    return path;
  }
  // A main drive with a stored .zi4 that gets `extra` lines and the main reversal.
  QString MainWith(const std::string& extra, bool mainReversed) {
    const QString main = Write(
        "main.txt",
        samplegen::GenerateSample({.layout = Layout::DatumColumns, .points = 3001, .seed = 2}));
    // The cases of one test share main.txt. A .zi4 left by the case before would carry its slots
    // and its reversal into this one.
    QFile::remove(main + ".zi4");
    const BatchRun stored = RunBatch({"evaluate", "--store", "--profile", profile_, main});
    EXPECT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    QByteArray zi4 = Contents(main + ".zi4");
    // Matches the whole line with its CR LF; if the stored text has no such line, replace() leaves
    // it as it is.
    if (mainReversed) zi4.replace("BOOL_SPIEGELN=0\r\n", "BOOL_SPIEGELN=1\r\n");
    // The extra lines go after the stored ones, so each has to bring its own CR LF.
    zi4 += QByteArray::fromStdString(extra);
    QFile file(main + ".zi4");
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(zi4);
    return main;
  }
  QJsonArray Slots(const QString& main, int expectedStatus = 0) {
    const BatchRun run =
        RunBatch({"evaluate", "--json", "--comparisons", "--profile", profile_, main});
    EXPECT_EQ(run.exitCode, expectedStatus) << run.err.toStdString();
    // Output that is no JSON object ends up as an empty array here, which the callers' check for 4
    // entries catches.
    return QJsonDocument::fromJson(run.out).object()["comparisons"].toArray();
  }
  static std::vector<Point> PointsOf(const QJsonObject& slot) {
    std::vector<Point> points;
    for (const QJsonValue& p : slot["points"].toArray())
      points.push_back({p["station"].toInteger(), p["value"].toInteger()});
    return points;
  }
  QTemporaryDir dir_;
  QString profile_ = dir_.filePath(QStringLiteral("profile.ini"));
};

// The comparison file runs 1000 ... 3000 dm.
std::vector<Point> FilePoints(const samplegen::SampleOptions& options) {
  std::vector<Point> points;
  // Rounds halves away from zero: 125 hundredths become 12.5 and then 13 tenths, where an integer
  // division would give 12.
  for (const auto& p : samplegen::GeneratePoints(options))
    points.push_back({p.stationDm, std::lround(p.valueHundredthsMm / 10.0)});
  return points;
}

// Runs the drive from its other end, with stations that still ascend. For 1000 ... 3000 the length
// is 2000: the last point comes first at 2000 - 3000 = -1000, and the first comes last at 2000 -
// 1000 = 1000. The points must not be empty, since front() and back() are read.
std::vector<Point> TurnedAround(std::vector<Point> points) {
  const long long length = points.back().station - points.front().station;
  std::reverse(points.begin(), points.end());
  for (Point& p : points) p.station = length - p.station;
  return points;
}

std::vector<Point> Moved(std::vector<Point> points, long long by) {
  for (Point& p : points) p.station += by;
  return points;
}

// Changes the order alone: each point keeps its station, so 1000 ... 3000 becomes 3000 ... 1000.
// TurnedAround gives new stations as well.
std::vector<Point> Reversed(std::vector<Point> points) {
  std::reverse(points.begin(), points.end());
  return points;
}

TEST_F(Comparisons, SlotsFollowTheMainDrivesKilometrageAndReversal) {
  const samplegen::SampleOptions options{
      .layout = Layout::PM01BS02, .points = 2001, .seed = 3, .startStationDm = 1000};
  const QString comparison = Write("vergleich.pbs", samplegen::GenerateSample(options));
  const std::vector<Point> file = FilePoints(options);

  struct Case {
    const char* name;
    bool mirror;
    bool mainReversed;
    const char* kilometrage;
    std::vector<Point> expected;
  };
  // The drive is turned around when exactly one of mirror and mainReversed is set; with both set
  // the two cancel out. The order of the points is reversed whenever the main drive is. The moves
  // differ in sign because the file starts at 1000 and the turned drive at -1000, and both must
  // start at 0.
  const Case cases[] = {
      {"as in the file", false, false, "", file},
      {"turned around against the main direction", true, false, "", TurnedAround(file)},
      {"reversed with the main drive", true, true, "", Reversed(file)},
      {"turned around and reversed", false, true, "", Reversed(TurnedAround(file))},
      // The kilometrage text 0;1 puts the first point at 0.
      {"moved by the main kilometrage", false, false, "0;1", Moved(file, -1000)},
      {"turned around, then moved", true, false, "0;1", Moved(TurnedAround(file), 1000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The offset is written with a decimal comma and expected back as 125.0. It is reported only:
    // the expected points are not shifted by it.
    std::string extra = "VGL_PATH_2=" + comparison.toStdString() + "\r\nVGL_OFF_2=125,0\r\n" +
                        "VGL_MIRROR_2=" + (c.mirror ? "1" : "0") + "\r\n";
    if (*c.kilometrage) extra += std::string("KILOMETRIERUNG_ANGEPASST=") + c.kilometrage + "\r\n";
    const QString main = MainWith(extra, c.mainReversed);
    // Taken before the run, for the comparison at the end of the case.
    const QByteArray before = Contents(comparison);
    const QJsonArray drives = Slots(main);
    ASSERT_EQ(drives.size(), 4);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(drives[n - 1]["slot"].toInt(), n);
    const QJsonObject slot = drives[1].toObject();
    EXPECT_TRUE(slot["loaded"].toBool());
    EXPECT_EQ(slot["path"].toString(), comparison);
    EXPECT_EQ(slot["offset"].toDouble(), 125.0);
    EXPECT_EQ(slot["mirror"].toBool(), c.mirror);
    const std::vector<Point> points = PointsOf(slot);
    ASSERT_EQ(points.size(), c.expected.size());
    EXPECT_TRUE(points == c.expected);
    // The full range of the points, one past the last on the side the drive runs to.
    const long long first = c.expected.front().station, last = c.expected.back().station;
    const bool ascending = first < last;
    // The extra one goes to the larger station: 1000 ... 3000 gives 1000 and 3001, while 3000 ...
    // 1000 gives 3001 and 1000.
    EXPECT_EQ(slot["range_start"].toInteger(), ascending ? first : first + 1);
    EXPECT_EQ(slot["range_end"].toInteger(), ascending ? last + 1 : last);
    for (int n : {1, 3, 4}) {
      EXPECT_FALSE(drives[n - 1]["loaded"].toBool());
      EXPECT_TRUE(drives[n - 1]["points"].toArray().isEmpty());
    }
    EXPECT_EQ(Contents(comparison), before);  // never written
  }
}

TEST_F(Comparisons, FilesThatDoNotLoadLeaveTheirSlotEmptyWithoutFailingTheRun) {
  const QString unaccepted = Write("notiz.txt", "Keine Messung\r\nnur Text\r\n");
  const samplegen::SampleOptions open{
      .layout = Layout::PM01BS02, .points = 500, .seed = 5, .missingClosingSeparator = true};
  const QString incomplete = Write("offen.pbs", samplegen::GenerateSample(open));
  const QString missing = dir_.filePath("fehlt.pbs");
  // Slot 1 names a file that does not exist, slot 2 a text that is no measurement, slot 3 nothing
  // at all, and slot 4 the file without its closing separator.
  const QString main =
      MainWith("VGL_PATH_1=" + missing.toStdString() + "\r\nVGL_OFF_1=abc\r\nVGL_PATH_2=" +
                   unaccepted.toStdString() + "\r\nVGL_MIRROR_2=1\r\nVGL_PATH_4=" +
                   incomplete.toStdString() + "\r\nVGL_OFF_4=-2.5\r\n",
               false);
  const QJsonArray drives = Slots(main);
  ASSERT_EQ(drives.size(), 4);
  for (int i : {0, 1, 2}) {
    const QJsonObject slot = drives[i].toObject();
    EXPECT_FALSE(slot["loaded"].toBool()) << i;
    EXPECT_TRUE(slot["points"].toArray().isEmpty()) << i;
    EXPECT_EQ(slot["range_start"].toInt(), 0) << i;
    EXPECT_EQ(slot["range_end"].toInt(), 0) << i;
    EXPECT_EQ(slot["offset"].toDouble(), 0.0) << i;  // "abc" is no number
  }
  // A slot that fails to load still reports what was stored for it: slot 1 its path, slot 2 its
  // mirror flag.
  EXPECT_EQ(drives[0]["path"].toString(), missing);
  EXPECT_TRUE(drives[1]["mirror"].toBool());
  EXPECT_EQ(drives[2]["path"].toString(), "");
  // A PM01BS02 file without its closing separator loads, without a word.
  const QJsonObject last = drives[3].toObject();
  EXPECT_TRUE(last["loaded"].toBool());
  EXPECT_EQ(last["offset"].toDouble(), -2.5);
  EXPECT_TRUE(PointsOf(last) == FilePoints(open));

  // Without the option the output has no such entry; the table gives a line per slot.
  const BatchRun plain = RunBatch({"evaluate", "--json", "--profile", profile_, main});
  EXPECT_FALSE(QJsonDocument::fromJson(plain.out).object().contains("comparisons"));
  const BatchRun table = RunBatch({"evaluate", "--comparisons", "--profile", profile_, main});
  EXPECT_EQ(table.exitCode, 0);
  // The columns are slot, loaded, number of points, range and offset. The 500 points of slot 4
  // stand at 0 to 499, so its range ends at 500.
  EXPECT_TRUE(table.out.contains("    1 no 0 0 .. 0 0.0\n")) << table.out.toStdString();
  EXPECT_TRUE(table.out.contains("    4 yes 500 0 .. 500 -2.5\n")) << table.out.toStdString();
}

}  // namespace
}  // namespace rilvex
