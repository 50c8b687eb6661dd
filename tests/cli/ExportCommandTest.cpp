// rilvex-batch export, run as a program.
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

// Exports one drive to stdout and to a file, compares the two byte for byte, then reads the source
// and the export through info and compares their points. The last step needs the reader to accept
// what the writer made.
TEST(ExportCommand, WritesWhatImportsBack) {
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("fahrt.pbs"));
  std::ofstream(source.toStdString(), std::ios::binary) << samplegen::GenerateSample(
      {.layout = Layout::PM01BS02, .points = 800, .seed = 9, .lfInsideDouble = true});
  // With no -o the export itself goes to stdout. Decimal sign and separator are given outright, so
  // that the expected first line does not hang on a default.
  const BatchRun toStdout =
      RunBatch({"export", "--decimal", "point", "--separator", "semicolon", source});
  ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err.toStdString();
  EXPECT_TRUE(toStdout.out.startsWith("IMEXPORT001 FELDTRENNER=;\r\n"));

  const QString exported = dir.filePath(QStringLiteral("fahrt.exp"));
  // The options have to match those of the first run, or the comparison of the bytes below means
  // nothing.
  const BatchRun toFile = RunBatch(
      {"export", "--decimal", "point", "--separator", "semicolon", "-o", exported, source});
  ASSERT_EQ(toFile.exitCode, 0);
  // The success message is looked for on stderr, where it cannot mix with exported data.
  EXPECT_TRUE(toFile.err.contains(QStringLiteral("Daten wurden erfolgreich gespeichert!")));
  QFile file(exported);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), toStdout.out);  // byte for byte

  // The points survive the round trip (the comments keep their UTF-8 form there).
  const auto a =
      QJsonDocument::fromJson(RunBatch({"info", "--json", "--points", source}).out).object();
  const auto b =
      QJsonDocument::fromJson(RunBatch({"info", "--json", "--points", exported}).out).object();
  const QJsonArray pa = a["points"].toArray();
  const QJsonArray pb = b["points"].toArray();
  // The loop runs to the size of the first list and indexes the second with it, so unequal sizes
  // have to stop the test here.
  ASSERT_EQ(pa.size(), pb.size());
  for (qsizetype i = 0; i < pa.size(); ++i) {
    for (const char* key : {"station", "value", "width", "marked"})
      ASSERT_EQ(pa[i].toObject()[key], pb[i].toObject()[key]) << key << " " << i;
  }
}

// Covers two kinds of failure with different exit statuses: 2 when the input or the options are
// refused, 1 when the input is good but the output cannot be written.
TEST(ExportCommand, Refusals) {
  QTemporaryDir dir;
  const QString datum = dir.filePath(QStringLiteral("d.csv"));
  std::ofstream(datum.toStdString(), std::ios::binary)
      << samplegen::GenerateSample({.layout = Layout::DatumColumns, .points = 30});
  struct Case {
    QStringList arguments;
    const char* message;
  };
  // In order: a layout that export does not take, one character for two purposes, a separator of
  // blanks only, and a missing file. With a comma as both decimal sign and separator, "1,5" could
  // be one number or two.
  const Case cases[] = {
      {{"export", datum}, "Formattyp 1003"},
      {{"export", "--separator", "comma", "--decimal", "comma", datum},
       "Dezimalzeichen und Feldtrenner"},
      {{"export", "--separator", "  ", datum}, "Bitte Feldtrenner eingeben!"},
      {{"export", dir.filePath(QStringLiteral("missing.pbs"))}, "missing.pbs: "},
  };
  for (const auto& c : cases) {
    const BatchRun r = RunBatch(c.arguments);
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
  }
  // An output that cannot be written is no success and leaves nothing behind.
  const QString pm2 = dir.filePath(QStringLiteral("p.pbs"));
  std::ofstream(pm2.toStdString(), std::ios::binary) << samplegen::GenerateSample({.points = 20});
  // The input was just written and is readable; what fails is the output, whose parent folders do
  // not exist.
  const BatchRun r =
      RunBatch({"export", "-o", dir.filePath(QStringLiteral("no/such/dir.exp")), pm2});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_FALSE(r.err.contains(QStringLiteral("erfolgreich")));
}

}  // namespace
}  // namespace rilvex
