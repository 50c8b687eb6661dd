// rilvex-batch info, run as a program on files from the sample generator, which writes
// them independently of the readers.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>

#include "BatchRun.h"
#include "SampleGenerator.h"
#include "text/Cp1252.h"
#include "text/Escapes.h"

namespace rilvex {
namespace {

using samplegen::Layout;
using samplegen::SampleOptions;

// Holds a temporary folder for the files under test. Write puts the given bytes there unchanged,
// in binary mode, so that CR, LF and Windows-1252 characters reach the program as generated, and
// returns the path to pass as an argument.
class InfoCommand : public ::testing::Test {
 protected:
  QString Write(const std::string& name, const std::string& bytes) {
    const QString path = dir_.filePath(QString::fromStdString(name));
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
    return path;
  }
  QTemporaryDir dir_;
};

// What the readers make of a generated point's comment, as UTF-8. The generator gives
// the further layouts' comments as the readers see them, but before the umlaut repair
// of the comment rules.
std::string ExpectedComment(Layout layout, const samplegen::SamplePoint& p) {
  // In these layouts, and for comments on a line of their own, the text is only converted to
  // UTF-8. For the rest the repair comes first, as it works on the bytes of the file: the pair C3
  // A4, converted unrepaired, would come out as two characters instead of one.
  const bool kept = layout == Layout::IMEXPORT001 || layout == Layout::PositionList ||
                    layout == Layout::DatedList || layout == Layout::Printout;
  if (kept || p.commentOnOwnLine) return Cp1252ToUtf8(p.comment);
  return Cp1252ToUtf8(RepairUtf8Umlauts(p.comment));
}

// Picks the layouts whose points count as marked because of their comment; for the others the
// generator's own flag decides.
bool OldLayout(Layout layout) {
  return layout == Layout::PM01BS02 || layout == Layout::IMEXPORT001 ||
         layout == Layout::PM01BS01 || layout == Layout::DatumColumns;
}

// Each case generates a file and, from the same options, the points that ought to be in it. The
// program reads the file, and its JSON is compared point by point with that list. Using the same
// options for both, the seed included, is what makes them belong together.
TEST_F(InfoCommand, JsonPointsAgreeWithTheGeneratedDrive) {
  struct Case {
    const char* name;
    SampleOptions options;
    int formatType;
    bool incomplete;
  };
  // The number after the options is the format type to be reported, the flag after it whether the
  // drive counts as incomplete. That flag is true only where the closing separator is left out.
  // Variants of one layout change line ends, direction or separator, which must not change the
  // format type.
  const Case cases[] = {
      {"pm01bs02", {.layout = Layout::PM01BS02, .points = 3000, .seed = 11}, 1002, false},
      {"pm01bs02 3.25 m, no closing",
       {.layout = Layout::PM01BS02,
        .points = 3000,
        .seed = 12,
        .descending = true,
        .missingClosingSeparator = true,
        .lfInsideDouble = true},
       1002,
       true},
      {"imexport001", {.layout = Layout::IMEXPORT001, .points = 3000, .seed = 14}, 1002, false},
      {"imexport001 tab",
       {.layout = Layout::IMEXPORT001, .points = 500, .seed = 15, .separator = "TABULATOR"},
       1002,
       false},
      {"pm01bs01",
       {.layout = Layout::PM01BS01, .points = 3000, .seed = 16, .descending = true},
       1001,
       false},
      {"pm01bs01 LF only",
       {.layout = Layout::PM01BS01, .points = 500, .seed = 17, .lfOnly = true},
       1001,
       false},
      {"datum", {.layout = Layout::DatumColumns, .points = 3000, .seed = 18}, 1003, false},
      {"datum semicolon date",
       {.layout = Layout::DatumColumns,
        .points = 500,
        .seed = 19,
        .descending = true,
        .lfOnly = true},
       1003,
       false},
      {"strasse", {.layout = Layout::StrasseList, .points = 2000, .seed = 20}, 6, false},
      {"strasse CR only",
       {.layout = Layout::StrasseList,
        .points = 300,
        .seed = 21,
        .descending = true,
        .crOnly = true},
       6,
       false},
      {"grenzwert with comma lines",
       {.layout = Layout::GrenzwertList, .points = 2000, .seed = 22, .commaLines = true},
       5,
       false},
      {"position", {.layout = Layout::PositionList, .points = 2000, .seed = 23}, 7, false},
      {"dated",
       {.layout = Layout::DatedList, .points = 2000, .seed = 24, .descending = true},
       3,
       false},
      {"planograph, limit after",
       {.layout = Layout::PlanographList, .points = 2000, .seed = 25, .limitAfterRecords = true},
       4,
       false},
      {"printout",
       {.layout = Layout::Printout,
        .points = 2000,
        .seed = 26,
        .zeroLast = true,
        .equalRuns = true},
       1,
       false},
      {"printout, single-digit limit",
       {.layout = Layout::Printout, .points = 500, .seed = 27, .singleDigitLimit = true},
       1,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name serves as the file name too, and none of them carries a usual extension, so
    // the layout has to be recognised without one.
    const QString path = Write(c.name, samplegen::GenerateSample(c.options));
    const BatchRun run = RunBatch({"info", "--json", "--points", path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject drive = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(drive["format_type"].toInt(), c.formatType);
    EXPECT_TRUE(drive["loaded"].toBool());
    EXPECT_EQ(drive["incomplete"].toBool(), c.incomplete);
    EXPECT_EQ(drive["file_limit"].toInt(), samplegen::FileLimitTenthsMm(c.options));
    EXPECT_EQ(drive["ascending"].toBool(), !c.options.descending);
    // Seven fields are expected for every layout in the table.
    EXPECT_EQ(drive["header_fields"].toArray().size(), 7);

    const auto expected = samplegen::GeneratePoints(c.options);
    const QJsonArray points = drive["points"].toArray();
    // Stops on a wrong count before the loop indexes the JSON by the generator's positions.
    ASSERT_EQ(points.size(), static_cast<qsizetype>(expected.size()));
    const Layout layout = c.options.layout;
    // Only these two layouts are expected to give a speed and a limit for each point. Elsewhere
    // the JSON must say -1 for both, and not 0, which could pass for a real value.
    const bool speeds = layout == Layout::DatumColumns || layout == Layout::GrenzwertList;
    const bool limits = speeds;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const auto& e = expected[i];
      const QJsonObject p = points[static_cast<qsizetype>(i)].toObject();
      ASSERT_EQ(p["station"].toInt(), e.stationDm) << i;
      // The generator works in hundredths of a millimetre, the program in tenths, with halves
      // rounded away from zero: 123 becomes 12 and 125 becomes 13.
      ASSERT_EQ(p["value"].toInt(), std::lround(e.valueHundredthsMm / 10.0)) << i;
      ASSERT_EQ(p["width"].toInt(), e.widthCm) << i;
      ASSERT_EQ(p["speed"].toDouble(), speeds ? e.speedTenthsKmh / 10.0 : -1.0) << i;
      ASSERT_EQ(p["limit"].toInt(), limits ? e.limitTenthsMm : -1) << i;
      const std::string comment = ExpectedComment(layout, e);
      ASSERT_EQ(p["comment"].toString().toStdString(), comment) << i;
      // In the old layouts a comment marks its point, and one on a line of its own does so even
      // when no text is left of it.
      const bool marked = OldLayout(layout) ? !comment.empty() || e.commentOnOwnLine : e.marked;
      ASSERT_EQ(p["marked"].toBool(), marked) << i;
    }
    const int first = static_cast<int>(expected.front().stationDm);
    const int last = static_cast<int>(expected.back().stationDm);
    // The range covers the whole decimetre that begins at each station, so its upper end lies one
    // above the highest station. Stations 100 to 199 give 100 to 200 when ascending; driven from
    // 199 down to 100 they give 200 to 100.
    EXPECT_EQ(drive["range_start"].toInt(), c.options.descending ? first + 1 : first);
    EXPECT_EQ(drive["range_end"].toInt(), c.options.descending ? last : last + 1);
  }
}

// A file that fails must not stop the ones after it. Failures stand before and between the two
// good entries, which are the same file named twice, and both have to appear in the output while
// the exit status still tells of the failures.
TEST_F(InfoCommand, SeveralFilesWithFailuresStillReportTheRest) {
  const QString good = Write("good.pbs", samplegen::GenerateSample({.points = 20}));
  const QString unknown = Write("unknown.txt", "nichts\r\n");
  const QString missing = dir_.filePath(QStringLiteral("missing.txt"));
  const BatchRun run = RunBatch({"info", "--json", unknown, good, missing, good});
  EXPECT_EQ(run.exitCode, 2);
  // Several files give an array of drives, where the single file of the other tests gives a bare
  // object.
  const QJsonArray drives = QJsonDocument::fromJson(run.out).array();
  EXPECT_EQ(drives.size(), 2);
  EXPECT_TRUE(run.err.contains(unknown + ": Unerwartetes Dateiformat.")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(missing + ": ")) << run.err.toStdString();
  // Without --points the key is left out altogether rather than given as an empty list.
  EXPECT_FALSE(drives[0].toObject().contains("points"));
}

TEST_F(InfoCommand, MultiTrackPrintoutIsRefusedWithOneMessage) {
  const QString path = Write(
      "multi.txt",
      samplegen::GenerateSample({.layout = Layout::Printout, .points = 50, .multiTrack = true}));
  const BatchRun run = RunBatch({"info", "--json", path});
  EXPECT_EQ(run.exitCode, 2);
  // The count guards against the specific reason being told twice, for instance once for every
  // reader that is tried. The general line with the path still follows from the command.
  EXPECT_EQ(run.err.count(QStringLiteral("Dieses Dateiformat wird nicht unterstützt!")), 1)
      << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(path + ": Unerwartetes Dateiformat."));
}

// Only the list is named on the command line. Its comments come from a second file in the same
// folder with the same base name, which the program has to find by itself.
TEST_F(InfoCommand, GrenzwertListTakesItsCompanionComments) {
  const SampleOptions options{
      .layout = Layout::GrenzwertList, .points = 400, .seed = 5, .companion = true};
  const QString path = Write("fahrt.pgw", samplegen::GenerateSample(options));
  // Made from the same options as the list, so that its comments belong to the same points.
  Write("fahrt.PGC", samplegen::GenerateCompanion(options));
  const BatchRun run = RunBatch({"info", "--json", "--points", path});
  ASSERT_EQ(run.exitCode, 0);
  const QJsonArray points = QJsonDocument::fromJson(run.out).object()["points"].toArray();
  const auto expected = samplegen::GeneratePoints(options);
  ASSERT_EQ(points.size(), static_cast<qsizetype>(expected.size()));
  int commented = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::string comment = Cp1252ToUtf8(RepairUtf8Umlauts(expected[i].comment));
    EXPECT_EQ(points[static_cast<qsizetype>(i)].toObject()["comment"].toString().toStdString(),
              comment);
    // The bool adds 0 or 1. If the generator gave no comments, the loop would compare empty with
    // empty throughout, and the check after it would catch that.
    commented += !comment.empty();
  }
  EXPECT_GT(commented, 0);
}

// The form without --json is meant for reading, so the labels are checked together with the blanks
// that align them.
TEST_F(InfoCommand, TableShowsTheHeaderItems) {
  const QString path =
      Write("datum.csv", samplegen::GenerateSample({.layout = Layout::DatumColumns, .points = 30}));
  const BatchRun run = RunBatch({"info", path});
  ASSERT_EQ(run.exitCode, 0);
  // The output is decoded as UTF-8, without which the umlaut in the last label would not match.
  const QString text = QString::fromUtf8(run.out);
  EXPECT_TRUE(text.contains("format type  1003"));
  EXPECT_TRUE(text.contains("points       30"));
  EXPECT_TRUE(text.contains("Datum: ")) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Prüfer:"))) << text.toStdString();
}

}  // namespace
}  // namespace rilvex
