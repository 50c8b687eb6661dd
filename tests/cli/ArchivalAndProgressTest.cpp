// rilvex-batch print --pdfa, and the progress line of evaluate over many files.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>
#endif

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "BatchRun.h"
#include "SampleGenerator.h"

namespace rilvex {
namespace {

// Runs the batch program as a child process on generated drives and checks what its PDFs carry
// with and without --pdfa, and what reaches stderr when that is a pipe or a terminal. Write puts
// the drives into a temporary folder of the test's own, and the profile path lies there too.
// RunBatch serves wherever pipes will do; for the terminal case the test sets up a QProcess itself
// and compares its table with that of a piped run.
class BatchOutput : public ::testing::Test {
 protected:
  QString Write(const QString& name, const samplegen::SampleOptions& options) {
    const QString path = dir_.filePath(name);
    // Going through UTF-16 keeps the ß of a name intact whatever the narrow encoding is. The
    // temporary stream closes at the end of the statement, so the file is complete before a run
    // opens it.
    std::ofstream(std::filesystem::path(path.toStdU16String()), std::ios::binary)
        << samplegen::GenerateSample(options);
    return path;
  }
  QTemporaryDir dir_;
  // The initializer uses dir_, so dir_ has to stay declared above it.
  QString profile_ = dir_.filePath(QStringLiteral("profile.ini"));
};

// The XMP packet of a PDF, empty when it has none; Qt writes it uncompressed.
QByteArray Xmp(const QByteArray& pdf) {
  const qsizetype begin = pdf.indexOf("<?xpacket begin");
  const qsizetype end = pdf.indexOf("<?xpacket end");
  // Without a packet begin is -1; without an end marker end is -1 and so below begin. Both give
  // the empty array.
  return begin < 0 || end < begin ? QByteArray() : pdf.mid(begin, end - begin);
}

TEST_F(BatchOutput, PdfaCarriesItsMetadataAndEmbedsEveryFont) {
  const QString file = Write(QStringLiteral("Straße A7 km 12.txt"), {.points = 3000});
  const BatchRun version = RunBatch({"--version"});
  const QByteArray programVersion = version.out.trimmed().split(' ').last();
  ASSERT_FALSE(programVersion.isEmpty());
  struct Case {
    const char* option;
    bool pdfa;
  };
  for (const Case c : {Case{"--diagram", true}, Case{"--evaluation", true},
                       Case{"--diagram", false}, Case{"--evaluation", false}}) {
    SCOPED_TRACE(::testing::Message() << c.option << (c.pdfa ? " --pdfa" : ""));
    const QString pdf = dir_.filePath(QStringLiteral("out.pdf"));
    // The four cases share one name: a PDF left by the case before would pass for the output of a
    // run that wrote none.
    QFile::remove(pdf);
    QStringList arguments{"print", file, "--profile", profile_, "--section", "0:350:4:1:10",
                          c.option, pdf};
    if (c.pdfa) arguments << QStringLiteral("--pdfa");
    const BatchRun run = RunBatch(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray bytes = Contents(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF-"));
    const QByteArray xmp = Xmp(bytes);
    if (!c.pdfa) {
      EXPECT_TRUE(xmp.isEmpty());
      EXPECT_FALSE(bytes.contains("pdfaid"));
      continue;
    }
    EXPECT_TRUE(xmp.contains("pdfaid:part=\"1\""));
    EXPECT_TRUE(xmp.contains("pdfaid:conformance=\"B\""));
    EXPECT_TRUE(xmp.contains(QStringLiteral("Straße A7 km 12.txt</rdf:li>").toUtf8()));
    EXPECT_TRUE(xmp.contains("xmp:CreatorTool=\"Rilvex " + programVersion + "\""));
    EXPECT_TRUE(bytes.contains("/OutputIntents"));
    // Every font described is embedded.
    const qsizetype fonts = bytes.count("/Type /FontDescriptor");
    // Without a descriptor the comparison below would hold as 0 == 0.
    EXPECT_GT(fonts, 0);
    EXPECT_EQ(bytes.count("/FontFile2"), fonts);
  }
}

#ifndef _WIN32  // a pseudo-terminal of its own
// stderr as a terminal: "N/M files" drawn over in place and cleared at the end; as a pipe
// (a log, a script) nothing but the messages.
TEST_F(BatchOutput, ProgressOnlyOnATerminal) {
  QStringList files;
  for (int i = 0; i < 4; ++i)
    files << Write(QStringLiteral("drive%1.txt").arg(i), {.points = 500 + 100 * i});

  const BatchRun piped = RunBatch(QStringList{"evaluate", "--profile", profile_, "--section", "0:350:4:1:10"} + files);
  ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
  EXPECT_EQ(piped.err, QString());

  int master = -1;
  int slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  QProcess process;
  // Runs in the child just before the program starts, after QProcess has set up its channels, so
  // only stderr moves to the terminal and stdout stays a pipe.
  process.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
  process.start(QStringLiteral(RILVEX_BATCH),
                QStringList{"evaluate", "-j", "2", "--profile", profile_, "--section",
                            "0:350:4:1:10"} +
                    files);
  ASSERT_TRUE(process.waitForFinished(120000));
  ::close(slave);
  EXPECT_EQ(process.exitCode(), 0);
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  QByteArray terminal;
  char buffer[4096];
  // Stops at the first result that is not positive. The master is non-blocking, so a drained
  // terminal ends the loop instead of waiting.
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) terminal.append(buffer, n);
  ::close(master);
  EXPECT_TRUE(terminal.contains("4/4 files")) << terminal.toStdString();
  EXPECT_TRUE(terminal.endsWith("\r\033[K")) << terminal.toStdString();
  // The table on stdout is the same either way.
  EXPECT_EQ(process.readAllStandardOutput(), piped.out);
}
#endif

}  // namespace
}  // namespace rilvex
