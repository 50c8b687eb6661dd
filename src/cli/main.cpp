// rilvex-batch: the evaluation and printing of the desktop program, without a window.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "BatchCommands.h"
#include "CommandLinePaths.h"
#include "PagesLibrary.h"
#include "platform/ProgramVersion.h"
#include "qt/QtText.h"

namespace {

struct BatchCommand {
  const char* name;
  const char* summary;
  int (*run)(const QStringList& arguments);
};

constexpr BatchCommand kCommands[] = {
    {"info", "import measurement files and show what was read", rilvex::RunInfo},
    {"export", "write a drive's measured points as IMEXPORT001 text", rilvex::RunExport},
    {"evaluate", "detect the exceedances and show the evaluation", rilvex::RunEvaluate},
    {"print", "write the diagram pages to a PDF", rilvex::RunPrint},
};

const BatchCommand* FindCommand(const QString& name) {
  for (const auto& command : kCommands) {
    if (name == QLatin1String(command.name)) return &command;
  }
  return nullptr;
}

QString Description() {
  QString text = QStringLiteral(
      "Evaluates and prints Planograph measurement files without a window.\n"
      "Each command has its own options and exit status: rilvex-batch COMMAND --help; 2 "
      "for an unknown command and for a command that runs out of memory, and 1 from any "
      "command whose standard output could not be written.");
  text += QStringLiteral("\n\nCommands:");
  for (const auto& command : kCommands) {
    text += QStringLiteral("\n  %1  %2")
                .arg(QLatin1String(command.name), -10)
                .arg(QLatin1String(command.summary));
  }
  return text;
}

// What a command wrote to standard output must have arrived: a full disk or a failing
// device is told, never taken for success.
int FinishStandardOutput(int status) {
  errno = 0;
  bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  int error = errno;
#ifdef Q_OS_UNIX
  // Some file systems tell a failed write only when a descriptor of the file closes.
  if (const int copy = ::dup(STDOUT_FILENO); !failed && copy >= 0 && ::close(copy) != 0) {
    failed = true;
    error = errno;
  }
#endif
  if (!failed) return status;
  QTextStream message(stderr);
  message << "rilvex-batch: standard output could not be written";
  if (error != 0) message << ": " << QString::fromLocal8Bit(std::strerror(error));
  message << "\n";
  return status != 0 ? status : 1;
}

// Qt's window-system part asks for the user's runtime folder while it starts and warns
// when there is none (a cron job, a container); printing needs no such folder.
QtMessageHandler qtHandler = nullptr;

void WithoutRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context,
                                 const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
    return;
  qtHandler(type, context, text);
}

}  // namespace

namespace rilvex {

std::optional<int> ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                                    const QString& name) {
  if (!parser.parse(arguments)) {
    // Qt's usage line names the program file only; ours names the command too.
    QString usage = parser.helpText().section(QLatin1Char('\n'), 0, 0);
    const qsizetype options = usage.indexOf(QLatin1String(" [options]"));
    if (usage.startsWith(QLatin1String("Usage: ")) && options > 0)
      usage = QStringLiteral("Usage: ") + name + usage.mid(options);
    QTextStream(stderr) << name << ": " << parser.errorText() << "\n" << usage << "\n";
    return 2;
  }
  // Only options the parser knows can have been given once it succeeded.
  const QStringList given = parser.optionNames();
  for (const char* help : {"h", "?", "help", "help-all"})
    if (given.contains(QLatin1String(help))) parser.showHelp(0);
  if (given.contains(QLatin1String("v")) || given.contains(QLatin1String("version")))
    parser.showVersion();
  return std::nullopt;
}

}  // namespace rilvex

int main(int argc, char* argv[]) {
#if defined(__GLIBC__)
  // A drive's large blocks (file bytes, records, lines) come from the thread's own arena
  // and stay there when freed, so that the next file of `evaluate -j` reuses pages
  // already touched instead of mapping, faulting and unmapping them under one lock
  // shared by all threads.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
#ifdef _WIN32
  // The bytes as on Linux: an export keeps its own CR LF, and no line gains a CR.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  // Printing needs fonts, hence a GUI application; it never opens a window. Windows'
  // own platform has the system's fonts, its offscreen one none.
  const bool gui = argc > 1 && std::string_view(argv[1]) == "print";
#ifndef _WIN32
  if (gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  if (gui) qtHandler = qInstallMessageHandler(WithoutRuntimeFolderWarning);
  std::unique_ptr<QCoreApplication> application;
  if (gui) {
    QString error;
    const rilvex::PagesLibrary* pages = rilvex::LoadPagesLibrary(error);
    if (!pages) {
      // As for pages that could not be written.
      QTextStream(stderr) << "rilvex-batch: cannot load the printing library: " << error << '\n';
      return 4;
    }
    application.reset(pages->createApplication(argc, argv));
  } else {
    application = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("rilvex-batch"));
  QCoreApplication::setApplicationVersion(
      rilvex::ToQString(rilvex::DottedVersionText(rilvex::RunningProgramVersion())));

  // Qt has taken its own options out of argv by now.
  const QStringList arguments = rilvex::CommandLineArguments(argc, argv);
  if (arguments.size() > 1) {
    if (const auto* command = FindCommand(arguments.at(1))) {
      // Never an abort: whatever was written stays, the lock files are removed on the way.
      try {
        return FinishStandardOutput(command->run(arguments.mid(1)));
      } catch (const std::bad_alloc&) {
        QTextStream(stderr) << "rilvex-batch " << command->name << ": " << rilvex::OutOfMemoryText()
                            << "\n";
        return 2;
      }
    }
  }

  QCommandLineParser parser;
  parser.setApplicationDescription(Description());
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("The command to run."),
                               QStringLiteral("COMMAND [ARGS...]"));
  if (const auto status =
          rilvex::ParseCommandLine(parser, arguments, QStringLiteral("rilvex-batch")))
    return *status;

  QTextStream err(stderr);
  if (parser.positionalArguments().isEmpty()) {
    err << "rilvex-batch: no command given\n\n" << parser.helpText();
  } else {
    err << "rilvex-batch: unknown command \"" << parser.positionalArguments().first() << "\"\n\n"
        << parser.helpText();
  }
  return 2;
}
