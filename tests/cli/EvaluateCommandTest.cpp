// rilvex-batch evaluate, run as a program.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <fstream>

#include "BatchRun.h"
#include "SampleGenerator.h"

namespace rilvex {
namespace {

using samplegen::Layout;

// Runs the evaluate command as a child process and judges it by its exit status, its stderr, the
// JSON on stdout and the files it leaves beside the measurement. Each test writes its drives into
// the fixture's temporary folder and names a profile there, and RunBatch waits for the run to end
// before its results are compared. Where a test makes several runs, a later one is often measured
// against an earlier one, so their order matters.
class EvaluateCommand : public ::testing::Test {
 protected:
  QString Write(const QString& name, const std::string& bytes) {
    const QString path = dir_.filePath(name);
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
    return path;
  }
  // Google Test builds a new fixture for each test, so no .zi4 or profile passes from one test to
  // the next.
  QTemporaryDir dir_;
  // An empty profile of its own, so that the user's settings play no part.
  QString profile_ = dir_.filePath(QStringLiteral("profile.ini"));
};

TEST_F(EvaluateCommand, StoreTwiceGivesTheSameEditStateAndLeavesTheMeasurementAlone) {
  const QString file =
      Write("fahrt.csv",
            samplegen::GenerateSample({.layout = Layout::DatumColumns, .points = 5000, .seed = 4}));
  const QByteArray measurement = Contents(file);
  // The second section starts inside the first, and the prices are written once with a decimal
  // comma and once with a point. The first run below has to come before the storing ones, or its
  // check for a missing .zi4 would fail.
  const QStringList args = {"evaluate",  "--json",        "--profile", profile_,
                            "--section", "0:350:3:1:0,6", "--section", "250:300:4:1:0.6",
                            "--exclude", "100:120",       "--mode",    "4"};

  const BatchRun dry = RunBatch(args + QStringList{file});
  ASSERT_EQ(dry.exitCode, 0) << dry.err.toStdString();
  EXPECT_EQ(dry.err, "");                      // a clean run says nothing on stderr
  EXPECT_FALSE(QFile::exists(file + ".zi4"));  // nothing written without --store

  const BatchRun first = RunBatch(args + QStringList{"--store", file});
  ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
  const QByteArray zi4 = Contents(file + ".zi4");
  // The file holds the mode as given, but the excluded 100:120 in decimetres, as 1000_1200.
  EXPECT_TRUE(zi4.contains("TPEBENE2017=4\r\n"));
  EXPECT_TRUE(zi4.contains("BEREICHOHNEERKENNUNGDATEN=1000_1200_\r\n"));
  // No section, exclusion or mode is given this time: the equal result has to come from the .zi4
  // the first run stored.
  const BatchRun second = RunBatch({"evaluate", "--json", "--profile", profile_, "--store", file});
  ASSERT_EQ(second.exitCode, 0);
  EXPECT_EQ(Contents(file + ".zi4"), zi4);
  EXPECT_EQ(Contents(file), measurement);
  EXPECT_EQ(QJsonDocument::fromJson(second.out), QJsonDocument::fromJson(first.out));

  const QJsonObject result = QJsonDocument::fromJson(first.out).object();
  EXPECT_EQ(result["mode"].toInt(), 4);
  EXPECT_EQ(result["range_start"].toInt(), 0);
  // 5000 points stand at 0 to 4999; the end is one past the last.
  EXPECT_EQ(result["range_end"].toInt(), 5000);
  const QJsonArray sections = result["sections"].toArray();
  ASSERT_EQ(sections.size(), 2);
  // Given as 0 to 350 m, but cut off where the second section starts, at 250 m or 2500 dm.
  EXPECT_EQ(sections[0].toObject()["end"].toInt(), 2500);
  // The limit 4 is reported in tenths.
  EXPECT_EQ(sections[1].toObject()["limit"].toInt(), 40);
  int sum = 0;
  for (const auto& s : sections) sum += s.toObject()["sum_p2"].toInt();
  EXPECT_EQ(result["total_sum_p2"].toInt(), sum);
  for (const auto& e : result["exceedances"].toArray()) {
    const int station = e.toObject()["station"].toInt();
    EXPECT_FALSE(station >= 1000 && station <= 1200);  // the excluded range
  }
}

TEST_F(EvaluateCommand, NewDrivesTakeTheProfilesSectionDefaults) {
  // A PM01BS02 drive has no limit of its own: without defaults nothing is evaluated.
  const QString file = Write(
      "fahrt.pbs", samplegen::GenerateSample({.layout = Layout::PM01BS02, .points = 3000, .seed = 3}));
  const BatchRun plain = RunBatch({"evaluate", "--json", "--profile", profile_, file});
  EXPECT_EQ(plain.exitCode, 3);
  EXPECT_TRUE(plain.err.contains(QStringLiteral("kein Streckenabschnitt"))) << plain.err.toStdString();

  // A failed run is recorded here but does not stop the test; the check for an empty array after
  // the call does.
  const auto sections = [&](const QString& profile) {
    const BatchRun run = RunBatch({"evaluate", "--json", "--profile", profile, file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out).object()["sections"].toArray();
  };

  const QString withDefaults = dir_.filePath(QStringLiteral("vorgaben.ini"));
  std::ofstream(withDefaults.toStdString())
      << "[Vorgaben]\nGrenzwert=4.0\nFaktorK=1.50\nEinheitspreis=0.60\n";
  const QJsonArray proposed = sections(withDefaults);
  ASSERT_FALSE(proposed.isEmpty());
  for (const QJsonValue& s : proposed) {
    const QJsonObject section = s.toObject();
    EXPECT_TRUE(section["evaluated"].toBool());
    // The 4.0 of the profile in tenths; factor and price come back unscaled.
    EXPECT_EQ(section["limit"].toInt(), 40);
    EXPECT_EQ(section["k"].toDouble(), 1.5);
    EXPECT_EQ(section["price"].toDouble(), 0.6);
  }
}

TEST_F(EvaluateCommand, SeveralFilesInParallelKeepTheirOrder) {
  QStringList files;
  for (int i = 0; i < 6; ++i) {
    // Lengths of 2000 to 4500 points and seeds 1 to 6 make the drives differ, so that two results
    // in swapped places show.
    files << Write(QStringLiteral("f%1.pbs").arg(i),
                   samplegen::GenerateSample(
                       {.points = 2000 + 500 * i, .seed = static_cast<unsigned>(i + 1)}));
  }
  const QStringList args = {"evaluate", "--json",    "--profile",
                            profile_,   "--section", "0:300:3:1:1"};
  const BatchRun serial = RunBatch(args + files);
  const BatchRun parallel = RunBatch(args + QStringList{"-j", "4"} + files);
  ASSERT_EQ(serial.exitCode, 0) << serial.err.toStdString();
  EXPECT_EQ(QJsonDocument::fromJson(parallel.out), QJsonDocument::fromJson(serial.out));
  const QJsonArray all = QJsonDocument::fromJson(serial.out).array();
  ASSERT_EQ(all.size(), 6);
  // Equal outputs could still share a wrong order. The sixth file has 2000 + 500 * 5 = 4500
  // points, which ties the last entry to it.
  EXPECT_EQ(all[5].toObject()["range_end"].toInt(), 4500);
}

TEST_F(EvaluateCommand, StatusOfRefusalsAndStoppedDetection) {
  const QString nothing = Write("x.txt", "nichts\r\n");
  BatchRun r = RunBatch({"evaluate", "--profile", profile_, nothing});
  // Status 2 stands for input that is refused, here a file of no known format; status 3 below
  // comes with a document that was read but not evaluated.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains("Unerwartetes Dateiformat.")) << r.err.toStdString();

  // A section without a limit: the question is answered No, the document still shows.
  const QString file =
      Write("a.exp", samplegen::GenerateSample({.layout = Layout::IMEXPORT001, .points = 500}));
  // The third number of a section is its limit, here 0.
  r = RunBatch({"evaluate", "--json", "--profile", profile_, "--section", "0:300:0:1:1", file});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(r.err.contains(QStringLiteral("kein Grenzwert angegeben"))) << r.err.toStdString();
  EXPECT_TRUE(QJsonDocument::fromJson(r.out).object()["exceedances"].toArray().isEmpty());
  // The same section with --yes: the question is now answered Yes, so the detection runs and the
  // status is 0.
  r = RunBatch({"evaluate", "--json", "--yes", "--report-program", "--profile", profile_,
                "--section", "0:300:0:1:1", file});
  EXPECT_EQ(r.exitCode, 0);
  const QJsonObject result = QJsonDocument::fromJson(r.out).object();
  EXPECT_FALSE(result["exceedances"].toArray().isEmpty());
  EXPECT_EQ(result["report_program"].toArray().last().toString(), QStringLiteral("ENDE"));
}

TEST_F(EvaluateCommand, ModeOptionNamesTheModesAndTakesTheirNamesOrNumbers) {
  // simplified() turns line breaks and indentation into single spaces, so a mode's text is found
  // even where the help wraps it.
  const QString help = QString::fromUtf8(RunBatch({"evaluate", "--help"}).out).simplified();
  for (const char* named : {"0 TP Eben 2007 (outdated)", "1 TP Eben 2017", "2 RVS 11.06.62 (2012)",
                            "3 one maximum in adjacent 1 m bins", "6 modes 4 and 5 together"})
    EXPECT_TRUE(help.contains(QLatin1String(named))) << named;
  // Numbers just outside 0 to 6, a word, a beginning that two mode names share, and a number that
  // is not whole. The file x.txt is not created, so the message has to be checked too: it shows
  // that the option was refused.
  for (const char* number : {"7", "-1", "zwei", "TP Eben", "1.0"}) {
    const BatchRun r = RunBatch({"evaluate", "--mode", number, "--profile", profile_, "x.txt"});
    EXPECT_EQ(r.exitCode, 2) << number;
    EXPECT_TRUE(r.err.contains("--mode takes a mode's name as --help lists it, or 0 to 6"))
        << number;
  }
  const QString file = Write(
      "fahrt.csv",
      samplegen::GenerateSample({.layout = Layout::DatumColumns, .points = 3000, .seed = 2}));
  // A name is taken in either case and without its closing bracket: "rvs 11.06.62" finds "RVS
  // 11.06.62 (2012)".
  for (const auto& [given, number] : std::initializer_list<std::pair<const char*, int>>{
           {"TP Eben 2017", 1}, {"rvs 11.06.62", 2}, {"TP Eben 2007 (outdated)", 0},
           {"modes 4 and 5 together", 6}, {"3", 3}}) {
    const BatchRun r = RunBatch({"evaluate", "--json", "--mode", given, "--profile", profile_,
                                 "--section", "0:300:4:1:1", file});
    EXPECT_EQ(r.exitCode, 0) << given << r.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.out).object()["mode"].toInt(), number) << given;
  }
}

}  // namespace
}  // namespace rilvex
