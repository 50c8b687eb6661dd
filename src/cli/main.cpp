// rilvex-batch: the evaluation and printing of the desktop program, without a window.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <memory>
#include <string_view>
#if defined(__GLIBC__)
#include <malloc.h>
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
      "for an unknown command.");
  text += QStringLiteral("\n\nCommands:");
  for (const auto& command : kCommands) {
    text += QStringLiteral("\n  %1  %2")
                .arg(QLatin1String(command.name), -10)
                .arg(QLatin1String(command.summary));
  }
  return text;
}

}  // namespace

int main(int argc, char* argv[]) {
#if defined(__GLIBC__)
  // A drive's large blocks (file bytes, records, lines) come from the thread's own arena
  // and stay there when freed, so that the next file of `evaluate -j` reuses pages
  // already touched instead of mapping, faulting and unmapping them under one lock
  // shared by all threads.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
  // Printing needs fonts, hence a GUI application; it never opens a window.
  const bool gui = argc > 1 && std::string_view(argv[1]) == "print";
  if (gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
  QCoreApplication& app = *application;
  QCoreApplication::setApplicationName(QStringLiteral("rilvex-batch"));
  QCoreApplication::setApplicationVersion(
      rilvex::ToQString(rilvex::DottedVersionText(rilvex::RunningProgramVersion())));

  // Qt has taken its own options out of argv by now.
  const QStringList arguments = rilvex::CommandLineArguments(argc, argv);
  if (arguments.size() > 1) {
    if (const auto* command = FindCommand(arguments.at(1))) return command->run(arguments.mid(1));
  }

  QCommandLineParser parser;
  parser.setApplicationDescription(Description());
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("The command to run."),
                               QStringLiteral("COMMAND [ARGS...]"));
  parser.process(app);  // --help and --version print and exit here

  QTextStream err(stderr);
  if (parser.positionalArguments().isEmpty()) {
    err << "rilvex-batch: no command given\n\n" << parser.helpText();
  } else {
    err << "rilvex-batch: unknown command \"" << parser.positionalArguments().first() << "\"\n\n"
        << parser.helpText();
  }
  return 2;
}
