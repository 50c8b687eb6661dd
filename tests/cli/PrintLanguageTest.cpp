// rilvex-batch print: the labels of the diagram pages in the language of lang.txt in the
// working directory, or of the table --language names.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fstream>

#include "BatchRun.h"
#include "SampleGenerator.h"
#include "settings/LanguageTable.h"

namespace rilvex {
namespace {

// The built-in rows with their German or their English text in the column a table file
// is read from.
std::string TableFile(bool english) {
  std::string out;
  const QString rows = QString::fromLatin1(BuiltInLanguageRows());
  // Matches a whole line of exactly three brace groups; lines of another form are skipped.
  static const QRegularExpression row(QStringLiteral("^\\{([^}]*)\\}\\{([^}]*)\\}\\{([^}]*)\\}$"));
  for (const QString& line : rows.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch m = row.match(line);
    if (!m.hasMatch()) continue;
    // The chosen text goes into the third column and a dash into the second: {a}{b}{c} becomes
    // {a}{-}{c} for English and {a}{-}{b} for German. Latin-1 keeps an umlaut at one byte, as in
    // the built-in rows.
    out += ("{" + m.captured(1) + "}{-}{" + m.captured(english ? 3 : 2) + "}\n").toLatin1();
  }
  return out;
}

// The text pdftotext reads from a PDF.
QString PdfText(const QString& pdf) {
  QProcess process;
  // The dash sends the text to standard output instead of a file.
  process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    // ASSERT cannot be used in a function that returns a value. The failure has to be recorded
    // here, since the checks that a label is absent would pass on the empty text.
    ADD_FAILURE() << "pdftotext did not run (scripts/setup installs poppler-utils)";
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Writes one drive for each test and starts the program with a chosen working directory, on which
// the search for lang.txt depends. Paths handed to the program are absolute, as it would resolve
// relative ones against that directory.
class PrintLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(drive_.toStdString(), std::ios::binary) << samplegen::GenerateSample(
        {.layout = samplegen::Layout::PM01BS02, .points = 2500, .seed = 3});
  }
  void WriteFile(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
  }
  // rilvex-batch run in `workingDir`.
  BatchRun Run(const QString& workingDir, const QStringList& arguments) {
    QProcess process;
    // Has to come before start, as it has no effect on a process already running.
    process.setWorkingDirectory(workingDir);
    process.start(QStringLiteral(RILVEX_BATCH), arguments);
    process.waitForFinished(120000);
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
  }

  QTemporaryDir dir_;
  QString drive_ = dir_.filePath(QStringLiteral("drive.pbs"));
  QString profile_ = dir_.filePath(QStringLiteral("profile.ini"));
};

TEST_F(PrintLanguage, DiagramLabelsFollowLangTxtOrTheNamedTable) {
  // Neither table is called lang.txt, so the program can come upon them only through --language.
  const QString english = dir_.filePath(QStringLiteral("english.txt"));
  const QString german = dir_.filePath(QStringLiteral("german.txt"));
  WriteFile(english, TableFile(true));
  WriteFile(german, TableFile(false));
  // The two lists name the same six labels in the same order. A label added here must not occur
  // anywhere on the page in the other language, because its absence there is checked too.
  const QStringList germanLabels = {"Diagramm der Ebenheitsmessung mit dem Planografen",
                                    "Abweichung [mm]",
                                    "Messung vom :",
                                    "Maßstab Länge :",
                                    "Anlage",
                                    "GW 0.0mm"};
  const QStringList englishLabels = {"4-m Straight Edge Testresults",
                                     "Difference [mm]",
                                     "Date :",
                                     "Scale Length :",
                                     "Enclosure",
                                     "req. 0.0mm"};
  struct Case {
    const char* name;
    const std::string* langTxt;  // in the working directory; null: none
    QString language;            // --language; empty: not given
    bool inEnglish;
  };
  // The cases point to these rows instead of copying them, so the strings must outlive the array.
  const std::string englishRows = TableFile(true);
  const std::string germanRows = TableFile(false);
  // German is the result without a table. In the last case the two sources disagree, and German
  // labels show that the option wins, since lang.txt alone gives English in the second case.
  const Case cases[] = {
      {"no table", nullptr, {}, false},
      {"lang.txt", &englishRows, {}, true},
      {"--language", nullptr, english, true},
      {"--language over lang.txt", &englishRows, german, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that the lang.txt of one is not found by the next.
    QTemporaryDir work;
    if (c.langTxt) WriteFile(QDir(work.path()).filePath(QStringLiteral("lang.txt")), *c.langTxt);
    const QString pdf = dir_.filePath(QStringLiteral("out.pdf"));
    QStringList arguments = {"print",     drive_, "--profile", profile_,
                             "--diagram", pdf,    "--pages",   "1"};
    if (!c.language.isEmpty()) arguments << "--language" << c.language;
    const BatchRun run = Run(work.path(), arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = PdfText(pdf);
    for (const QString& label : c.inEnglish ? englishLabels : germanLabels)
      EXPECT_TRUE(text.contains(label)) << label.toStdString();
    // Checked both ways, so a page translated only in part fails as well.
    for (const QString& label : c.inEnglish ? germanLabels : englishLabels)
      EXPECT_FALSE(text.contains(label)) << label.toStdString();
  }
}

TEST_F(PrintLanguage, ATableThatCannotBeReadIsRefused) {
  const QString pdf = dir_.filePath(QStringLiteral("out.pdf"));
  const QString missing = dir_.filePath(QStringLiteral("missing.txt"));
  // A path that does not exist, and a folder, which exists but cannot be read as a table.
  for (const QString& table : {missing, dir_.path()}) {
    const BatchRun run = Run(dir_.path(), {"print", drive_, "--profile", profile_, "--diagram", pdf,
                                           "--language", table});
    // A named table that fails is an error in the arguments; the program must not fall back to the
    // built-in German.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("--language " + table + ": cannot be read"))
        << run.err.toStdString();
    // Both passes use the same path, so a PDF left by the first would show up in the second as
    // well.
    EXPECT_FALSE(QFile::exists(pdf));
  }
}

}  // namespace
}  // namespace rilvex
