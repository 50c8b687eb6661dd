// rilvex-batch print, run as a program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <fstream>

#include "BatchRun.h"
#include "SampleGenerator.h"
#include "platform/ScriptedPrompts.h"
#include "view/ViewState.h"

namespace rilvex {
namespace {

// Runs the print command in a process of its own and judges it from outside, by exit status, both
// output streams, the PDF and the PNG pages. Write puts a generated drive into the test's
// temporary folder, RunBatch prints it, and PdfPages counts the pages of the result. The expected
// count comes from the view's own layout, from the report of an evaluate run, or from a fixed
// number. Googletest builds a new fixture for each test, so files are not shared between tests.
class PrintCommand : public ::testing::Test {
 protected:
  // The stream is a temporary, closed at the end of its statement, so the file is complete before
  // a program is started on the path. A second call with the same name replaces the file.
  QString Write(const QString& name, const samplegen::SampleOptions& options) {
    const QString path = dir_.filePath(name);
    std::ofstream(path.toStdString(), std::ios::binary) << samplegen::GenerateSample(options);
    return path;
  }
  // The page count the view's layout gives the drive of the file.
  static int ExpectedPages(const QString& path, int scale, int strips) {
    // Loaded and laid out in this process, so a change of the layout moves the expectation with
    // it; the tests then still check that the program prints what the view shows.
    CMessFahrtDaten drive;
    ScriptedPrompts prompts;
    drive.LoadFromFile(path.toStdString(), prompts);
    ViewState view;
    view.SetStripsPerPage(strips);
    view.Layout(drive, scale);
    return view.PageCount();
  }
  // Counts page objects in the raw bytes, which needs this exact spelling uncompressed in the
  // file. The page tree nodes match the shorter text too and are taken off: two pages under one
  // node give 3 - 1 = 2. The -1 for an unreadable file equals no real count.
  static int PdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray pdf = file.readAll();
    return static_cast<int>(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
  }
  QTemporaryDir dir_;
  // Must stay below dir_: members are initialized in the order of declaration, and this path is
  // built from it.
  QString profile_ = dir_.filePath(QStringLiteral("profile.ini"));
};

TEST_F(PrintCommand, PageCountFollowsTheLayout) {
  struct Case {
    bool descending;
    int scale;
    int strips;
  };
  for (const Case c : {Case{false, 400, 3}, Case{true, 400, 2}, Case{false, 100, 3},
                       Case{true, 1000, 3}, Case{false, 5000, 2}}) {
    SCOPED_TRACE(::testing::Message() << c.descending << " 1:" << c.scale << " " << c.strips);
    const QString file =
        Write("drive.txt", {.points = 7000, .descending = c.descending, .startStationDm = 123});
    const QString pdf = dir_.filePath("out.pdf");
    const BatchRun run =
        RunBatch({"print", file, "--profile", profile_, "--diagram", pdf, "--scale",
                  QString::number(c.scale), "--strips", QString::number(c.strips)});
    // A failed run ends the whole test here, since an out.pdf from the case before could otherwise
    // be counted.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const int expected = ExpectedPages(file, c.scale, c.strips);
    EXPECT_EQ(PdfPages(pdf), expected);
    // The whole output is compared, so one further line fails the test; a single page must read "1
    // page".
    EXPECT_EQ(run.out, pdf.toUtf8() + ": " + QByteArray::number(expected) +
                           (expected == 1 ? " page\n" : " pages\n"));
    EXPECT_FALSE(QFile::exists(file + ".zi4"));  // the scale stays out without --store
  }
}

TEST_F(PrintCommand, NeedsNoRuntimeFolderAndSaysNothingOfIt) {
  const QString file = Write("drive.txt", {.points = 500});
  // A null array means the variable was not set, an empty one that it was set to nothing; only the
  // former is left unset below. No ASSERT may stand before the variable is put back, as its early
  // return would change the environment of later tests.
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  qunsetenv("XDG_RUNTIME_DIR");  // as under cron or in a container
  const BatchRun run =
      RunBatch({"print", file, "--profile", profile_, "--diagram", dir_.filePath("out.pdf")});
  if (!runtime.isNull()) qputenv("XDG_RUNTIME_DIR", runtime);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, QString());
}

TEST_F(PrintCommand, PagesRangeAndImages) {
  const QString file = Write("drive.txt", {.points = 7000});
  const QString pdf = dir_.filePath("out.pdf");
  const QString png = dir_.filePath("png");
  const BatchRun run = RunBatch({"print", file, "--profile", profile_, "--diagram", pdf, "--scale",
                                 "100", "--pages", "2-3", "--png", png});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(PdfPages(pdf), 2);
  // Images are numbered by their page in the diagram, not by their place in the range. The folder
  // is listed by name, so the order is fixed, and a stray third file fails.
  EXPECT_EQ(QDir(png).entryList(QDir::Files), (QStringList{"page-002.png", "page-003.png"}));

  // 150 dpi, margins of 1/6 inch: the first strip's -5.0 mm grid line lies 4.2 + 40 + 6 mm
  // below the top and runs the plot's 250 mm.
  const QImage page(QDir(png).filePath("page-002.png"));
  // A4 landscape: 297 mm / 25.4 * 150 = 1753.9 and 210 mm / 25.4 * 150 = 1240.2 pixels.
  ASSERT_EQ(page.size(), QSize(1754, 1240));
  // Counts the pixels of a row darker than grey 200, so white and very light grey do not count as
  // ink.
  auto inkedInRow = [&](int y) {
    int n = 0;
    for (int x = 0; x < page.width(); ++x) n += qGray(page.pixel(x, y)) < 200;
    return n;
  };
  // (4.23 + 46) / 25.4 * 150 = 296.7, cut to 296. The rows on both sides are tried as well,
  // because rounding in the drawing can move the line by a pixel.
  const int row = static_cast<int>((25.4 / 6.0 + 46.0) / 25.4 * 150.0);
  const int best = std::max({inkedInRow(row - 1), inkedInRow(row), inkedInRow(row + 1)});
  // 250 mm are 1476 pixels at 150 dpi, which leaves some 26 for gaps and the ends of the line.
  EXPECT_GT(best, 1450);
  EXPECT_LT(inkedInRow(row - 30), 100);  // the band above it is nearly empty
}

TEST_F(PrintCommand, PagesEndAtTheCeilingWithAMessage) {
  // Two points 100,000 km apart: 333,334 pages at 1:400, of which the first 10,000 exist.
  const QString file = dir_.filePath("far.exp");
  // A strip of 250 mm shows 100 m at 1:400 and three strips 300 m, so 100,000,000 m / 300 m rounds
  // up to 333,334 pages. The runs below name neither scale nor strips, so this count rests on the
  // defaults.
  std::ofstream(file.toStdString(), std::ios::binary)
      << "IMEXPORT001 FELDTRENNER=;\r\n***\r\n1.0;0.0000;3.5;\r\n2.0;100000.0000;3.5;\r\n"
         "***\r\n";
  const QString pdf = dir_.filePath("out.pdf");
  BatchRun run =
      RunBatch({"print", file, "--profile", profile_, "--diagram", pdf, "--pages", "9999-10000"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, pdf.toUtf8() + ": 2 pages\n");
  EXPECT_TRUE(run.err.contains(QStringLiteral(
      "Die Messfahrt ergäbe 333334 Diagrammseiten. Angezeigt und gedruckt werden nur die "
      "ersten 10000 Seiten.")))
      << run.err.toStdString();
  // Page 10001 lies within the drive but past the ceiling: the range is checked against the pages
  // that exist after the cut.
  run = RunBatch({"print", file, "--profile", profile_, "--diagram", pdf, "--pages", "10001"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_TRUE(run.err.contains(QStringLiteral("the diagram has pages 1 to 10000")))
      << run.err.toStdString();
}

TEST_F(PrintCommand, EvaluationPagesFollowTheReportProgram) {
  const QString file =
      Write("fahrt.csv", {.layout = samplegen::Layout::DatumColumns, .points = 60000, .seed = 3});
  // Given to both evaluate and print, so that the two runs find the same results and their page
  // counts can be compared.
  const QStringList detection = {"--profile", profile_,        "--mode",    "1",
                                 "--section", "0:350:1:1:2",   "--section", "4000:300:3:1:2:0",
                                 "--section", "5000:300:2:0:0"};
  const BatchRun report = RunBatch(QStringList{"evaluate", "--json", "--report-program"} +
                                   detection + QStringList{file});
  ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
  int pageEnds = 0;
  // Adds one for each line of the report that begins with "FF ". A missing report_program gives an
  // empty array and the count 0, which the check below catches.
  for (const auto& line : QJsonDocument::fromJson(report.out).object()["report_program"].toArray())
    pageEnds += line.toString().startsWith("FF ");
  ASSERT_GT(pageEnds, 3);  // the low limit of the first section breaks its pages

  const QString diagram = dir_.filePath("diagram.pdf");
  const QString evaluation = dir_.filePath("evaluation.pdf");
  const QString png = dir_.filePath("png");
  // Both kinds of pages go into one PNG folder and are kept apart by their names, page- and
  // evaluation-.
  const BatchRun run = RunBatch(QStringList{"print", file, "--diagram", diagram, "--evaluation",
                                            evaluation, "--png", png, "--scale", "5000"} +
                                detection);
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(PdfPages(evaluation), pageEnds);
  EXPECT_TRUE(
      run.out.contains(evaluation.toUtf8() + ": " + QByteArray::number(pageEnds) + " pages\n"));
  EXPECT_GT(PdfPages(diagram), 0);
  const QImage first(QDir(png).filePath("evaluation-001.png"));
  EXPECT_EQ(first.size(), QSize(1240, 1754));  // portrait
  EXPECT_TRUE(QFile::exists(QDir(png).filePath("page-001.png")));

  // One file cannot take both outputs, so this is refused as a wrong argument.
  EXPECT_EQ(RunBatch({"print", file, "--diagram", diagram, "--evaluation", diagram}).exitCode, 2);
}

TEST_F(PrintCommand, BadArgumentsAndEmptyRangeFail) {
  const QString file = Write("drive.txt", {.points = 500});
  const QString pdf = dir_.filePath("out.pdf");
  // A scale and a strip count that are not offered, a range that runs backwards, and one that is
  // no number.
  for (const QStringList& extra : {QStringList{"--scale", "300"}, QStringList{"--strips", "4"},
                                   QStringList{"--pages", "3-2"}, QStringList{"--pages", "x"}}) {
    const BatchRun run = RunBatch(QStringList{"print", file, "--diagram", pdf} + extra);
    EXPECT_EQ(run.exitCode, 2) << extra.join(' ').toStdString();
  }
  // The range is well formed, and only the layout shows that 500 points fill a single page. Hence
  // status 4 instead of the 2 for wrong arguments.
  const BatchRun past =
      RunBatch({"print", file, "--profile", profile_, "--diagram", pdf, "--pages", "5-6"});
  EXPECT_EQ(past.exitCode, 4);
  EXPECT_TRUE(past.err.contains("pages 1 to 1")) << past.err.toStdString();
  EXPECT_EQ(RunBatch({"print", file}).exitCode, 2);  // no --diagram
}

#ifndef _WIN32  // linked into the program there
// Only print needs the pages module (and Qt Gui): a copy of the program without it still
// reads files, and print tells why it cannot write pages.
TEST_F(PrintCommand, OnlyPrintNeedsThePagesModule) {
  const QString bin = dir_.filePath(QStringLiteral("bin"));
  ASSERT_TRUE(QDir().mkpath(bin));
  const QString copy = bin + QStringLiteral("/rilvex-batch");
  // QFile::copy takes the permissions along, so the copy can be run. It stands alone in its
  // folder, without the module beside it.
  ASSERT_TRUE(QFile::copy(QStringLiteral(RILVEX_BATCH), copy));
  const QString file = Write("drive.txt", {.points = 50});
  const auto run = [&](const QStringList& arguments) {
    QProcess process;
    process.start(copy, arguments);
    process.waitForFinished(120000);
    return BatchRun{process.exitCode(), process.readAllStandardOutput(),
                    QString::fromUtf8(process.readAllStandardError())};
  };
  // Would fail if the program needed the module to start, so the module has to be loaded only when
  // print asks for it.
  EXPECT_EQ(run({QStringLiteral("info"), file}).exitCode, 0);
  const BatchRun print = run({QStringLiteral("print"), file, QStringLiteral("--diagram"),
                              dir_.filePath(QStringLiteral("out.pdf"))});
  EXPECT_EQ(print.exitCode, 4);
  EXPECT_TRUE(print.err.contains(QStringLiteral("cannot load the printing library")))
      << print.err.toStdString();
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("out.pdf"))));
}
#endif

}  // namespace
}  // namespace rilvex
