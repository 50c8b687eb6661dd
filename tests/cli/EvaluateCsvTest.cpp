// rilvex-batch evaluate --csv: the tables hold what --json tells.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <fstream>

#include "BatchRun.h"
#include "SampleGenerator.h"

namespace rilvex {
namespace {

// The rows of a table below its header, split at ";" (no cell of these is quoted).
QList<QStringList> Rows(const QByteArray& table, const QString& header) {
  QList<QStringList> rows;
  // Windows-1252 and Latin-1 agree on every character of these tables.
  const QString text = QString::fromLatin1(table);
  // The closing line break matters for the split below: "h\r\na\r\n" gives "h", "a" and an empty
  // last part, and removeLast drops that part. Without the final break it would drop a real row,
  // so this check reports it first.
  EXPECT_TRUE(text.endsWith("\r\n"));
  QStringList lines = text.split(QStringLiteral("\r\n"));
  lines.removeLast();
  EXPECT_FALSE(lines.isEmpty());
  // A failed EXPECT does not leave the function, and takeFirst needs a list with something in it,
  // so a table without a header ends here with no rows.
  if (lines.isEmpty()) return rows;
  EXPECT_EQ(lines.takeFirst(), header);
  for (const QString& line : lines) {
    // A lone LF survives the split at CRLF and would otherwise hide inside a cell.
    EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    rows << line.split(QLatin1Char(';'));
  }
  return rows;
}

// QString::number writes a point whatever the locale, and the point is then turned into the comma
// of the tables. Decimal(0.6, 2) gives "0,60".
QString Decimal(double x, int decimals) {
  return QString::number(x, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

// One run delivers both forms, the JSON on stdout and the tables in the folder, so any difference
// between them comes from the writing and not from a second evaluation. Each expected row is
// rebuilt from the JSON with the table's units and decimals, then compared as a whole.
TEST(EvaluateCsv, TablesAgreeWithTheJsonInEveryNumber) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("fahrt.csv"));
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the program opens it.
  std::ofstream(file.toStdString(), std::ios::binary) << samplegen::GenerateSample(
      {.layout = samplegen::Layout::DatumColumns, .points = 6000, .seed = 11});
  const QString out = dir.filePath(QStringLiteral("tabellen"));
  ASSERT_TRUE(QDir().mkpath(out));
  // The three sections differ in how many fields they give, and the first writes its last number
  // with a comma where the second uses points.
  const BatchRun run =
      RunBatch({"evaluate", "--json", "--profile", dir.filePath("profile.ini"), "--section",
                "0:375:2:1:0,6", "--section", "200:350:3:1.5:2.4", "--section", "450:300:2:1:1:0",
                "--exclude", "300:330", "--mode", "1", "--csv", out, file});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(run.out).object();

  const QList<QStringList> sections =
      Rows(Contents(QDir(out).filePath("abschnitte.csv")),
           QString::fromUtf8("von [km];bis [km];ausgewertet;Breite [m];Grenzwert [mm];Faktor k;"
                             "Einheitspreis;Fahrbahnoberfläche;Summe p² [mm²];Abzug"));
  const QJsonArray sectionsJson = json["sections"].toArray();
  // ASSERT rather than EXPECT, because the loop below indexes both lists with one counter.
  ASSERT_EQ(sections.size(), sectionsJson.size());
  ASSERT_EQ(sections.size(), 3);
  // Set once a section has a deduction. Without that, the loop could pass on null deductions alone
  // and never compare a number in that column.
  bool anyDeduction = false;
  for (int i = 0; i < sections.size(); ++i) {
    const QJsonObject s = sectionsJson[i].toObject();
    const QJsonValue deduction = s["deduction"];
    anyDeduction = anyDeduction || !deduction.isNull();
    // The JSON holds whole numbers in small units: stations in decimetres, widths in centimetres,
    // limits in tenths of a millimetre. An end of 3750 becomes "0,3750" km and a width of 375
    // becomes "3,75" m.
    const QStringList expected = {
        Decimal(s["start"].toInt() / 10000.0, 4),
        Decimal(s["end"].toInt() / 10000.0, 4),
        s["evaluated"].toBool() ? "ja" : "nein",
        Decimal(s["width"].toInt() / 100.0, 2),
        Decimal(s["limit"].toInt() / 10.0, 1),
        Decimal(s["k"].toDouble(), 2),
        Decimal(s["price"].toDouble(), 2),
        "",
        QString::number(s["sum_p2"].toInt()),
        deduction.isNull() ? QString() : deduction.toString().replace('.', ','),
    };
    EXPECT_EQ(sections[i], expected) << i;
  }
  EXPECT_TRUE(anyDeduction);

  const QList<QStringList> exceedances =
      Rows(Contents(QDir(out).filePath("ueberschreitungen.csv")),
           QString::fromUtf8("Nr.;Station [km];Messwert [mm];p [mm];p² [mm²];Geschw. [km/h];"
                             "berücksichtigt;Bemerkung"));
  const QJsonArray exceedancesJson = json["exceedances"].toArray();
  ASSERT_EQ(exceedances.size(), exceedancesJson.size());
  // Keeps the loop from passing on a table with hardly any rows.
  ASSERT_GT(exceedances.size(), 3);
  for (int i = 0; i < exceedances.size(); ++i) {
    const QJsonObject e = exceedancesJson[i].toObject();
    // A negative speed stands for none measured, and its cell has to stay empty rather than show
    // the negative number.
    const double speed = e["speed"].toDouble();
    const QStringList expected = {
        QString::number(e["number"].toInt()),     Decimal(e["station"].toInt() / 10000.0, 4),
        Decimal(e["value"].toInt() / 10.0, 1),    QString::number(e["p"].toInt()),
        QString::number(e["p2"].toInt()),         speed < 0.0 ? QString() : Decimal(speed, 1),
        e["considered"].toBool() ? "ja" : "nein", "",
    };
    EXPECT_EQ(exceedances[i], expected) << i;
  }
}

TEST(EvaluateCsv, RefusesWhatIsNoFolderAndTheMeasurementFileItself) {
  QTemporaryDir dir;
  // The name is that of the sections table on purpose: giving this file's own folder to --csv
  // would put the table in its place.
  const QString file = dir.filePath(QStringLiteral("abschnitte.csv"));
  std::ofstream(file.toStdString(), std::ios::binary) << samplegen::GenerateSample(
      {.layout = samplegen::Layout::DatumColumns, .points = 500, .seed = 3});
  // Taken before the runs, to show afterwards that no refusal touched the measurement.
  const QByteArray measurement = Contents(file);
  const QString profile = dir.filePath("profile.ini");
  const struct {
    QString dir;
    QString message;
  } cases[] = {
      {file, "not a folder"},
      {dir.filePath("fehlt/tiefer"), dir.filePath("fehlt/tiefer")},  // one level only, as mkdir
      {dir.path(), ""},  // the measurement file would be overwritten
  };
  for (const auto& c : cases) {
    const BatchRun run = RunBatch({"evaluate", "--profile", profile, "--csv", c.dir, file});
    EXPECT_EQ(run.exitCode, 2) << c.dir.toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    EXPECT_FALSE(run.err.isEmpty());
  }
  EXPECT_EQ(Contents(file), measurement);
  // The other table has no file in its way, so its absence shows that the refusal comes before
  // either table is written.
  EXPECT_FALSE(QFile::exists(dir.filePath("ueberschreitungen.csv")));

  // A missing folder is made.
  const QString made = dir.filePath(QStringLiteral("neu"));
  // Only the last level is missing here, unlike the refused path above, whose parent does not
  // exist either.
  const BatchRun one = RunBatch({"evaluate", "--profile", profile, "--csv", made, file});
  EXPECT_EQ(one.exitCode, 0) << one.err.toStdString();
  EXPECT_TRUE(QFile::exists(QDir(made).filePath("ueberschreitungen.csv")));

  // The table names are fixed, so the tables of a second measurement file would land on those of
  // the first.
  const BatchRun two =
      RunBatch({"evaluate", "--profile", profile, "--csv", dir.path(), file, file});
  EXPECT_EQ(two.exitCode, 2);
  EXPECT_TRUE(two.err.contains("--csv takes one FILE"));
}

}  // namespace
}  // namespace rilvex
