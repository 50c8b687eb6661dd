// rilvex-batch export: the measured points of a PM01BS02 or IMEXPORT001 file as
// IMEXPORT001 text, as the export dialog writes them.
#include <QCommandLineParser>
#include <QTextStream>
#include <cstdio>

#include "BatchCommands.h"
#include "CommandLinePaths.h"
#include "TerminalPrompts.h"
#include "document/RilvexDoc.h"
#include "measurement/Export.h"
#include "measurement/MessFahrtDaten.h"
#include "platform/Files.h"
#include "qt/QtText.h"
#include "qt/SettingsProfile.h"

namespace rilvex {

// Options are settled and checked before the measurement file is opened, so a bad argument costs
// no import. The drive is then loaded, turned into text as a whole, and written either to stdout
// or to the named file.
int RunExport(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Writes the measured points of a PM01BS02 or IMEXPORT001 file as IMEXPORT001 text.\n"
      "Decimal character and separator default to the export dialog's last choice.\n\n"
      "Exit status: 0 written; 1 the output could not be written; 2 bad arguments or a "
      "file that cannot be exported."));
  parser.addHelpOption();
  const QCommandLineOption decimal(QStringLiteral("decimal"),
                                   QStringLiteral("Decimal character: comma or point."),
                                   QStringLiteral("comma|point"));
  const QCommandLineOption separator(
      QStringLiteral("separator"),
      QStringLiteral("Field separator: tab, semicolon, comma or any other text."),
      QStringLiteral("tab|semicolon|comma|TEXT"));
  const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                  QStringLiteral("Write to this file instead of stdout."),
                                  QStringLiteral("OUT"));
  parser.addOptions({decimal, separator, output});
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The measurement file."));
  // A returned value is the exit status and ends the command; without one the parsed options are
  // used below.
  if (const auto status =
          ParseCommandLine(parser, arguments, QStringLiteral("rilvex-batch export")))
    return *status;

  QTextStream err(stderr);
  const QStringList files = parser.positionalArguments();
  if (files.size() != 1) {
    err << "rilvex-batch export: give exactly one file\n\n" << parser.helpText();
    return 2;
  }

  // The dialog's last choice, read only: the batch tool leaves the user's settings alone.
  ExportSettings settings = LoadExportSettings(SettingsProfile());
  // Options are laid over the saved settings one by one, so an option left out keeps the dialog's
  // choice.
  if (parser.isSet(decimal)) {
    const QString value = parser.value(decimal);
    if (value != QLatin1String("comma") && value != QLatin1String("point")) {
      err << "rilvex-batch export: --decimal takes comma or point\n";
      return 2;
    }
    // 0 stands for comma and 1 for point; the call that builds the text turns this into a flag
    // that is true for comma.
    settings.decimal = value == QLatin1String("point") ? 1 : 0;
  }
  // Codes 0 to 2 are the named separators; 3 means the text in `other`. The words are matched
  // exactly: "semicolon" gives 1, while "|" gives 3 with "|" as its text, and "Tab" with a capital
  // is likewise taken literally.
  if (parser.isSet(separator)) {
    const QString value = parser.value(separator);
    if (value == QLatin1String("tab")) {
      settings.separator = 0;
    } else if (value == QLatin1String("semicolon")) {
      settings.separator = 1;
    } else if (value == QLatin1String("comma")) {
      settings.separator = 2;
    } else {
      settings.separator = 3;
      settings.other = FromQString(value);
    }
  }
  // Checked after the options are applied, so unusable saved settings are caught as well as
  // unusable arguments.
  if (const auto problem = ExportProblem(settings)) {
    err << ToQString(*problem).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << "\n";
    return 2;
  }

  const QString path = files.first();
  TerminalPrompts prompts;
  CMessFahrtDaten drive;
  const LoadResult result = drive.LoadFromFile(SystemPath(path), prompts);
  if (!result.read) {
    err << PathText(path) << ": " << QString::fromLocal8Bit(result.error.c_str()) << "\n";
    return 2;
  }
  // A file can be read without giving a loaded drive, so this needs its own test and message.
  if (!drive.IsLoaded()) {
    err << PathText(path) << ": Unerwartetes Dateiformat.\n";
    return 2;
  }
  // A drive that loaded with another format type still stops here, and its type number is put in
  // the message.
  if (drive.FormatType() != kFormatPM01BS02) {
    err << PathText(path)
        << QStringLiteral(
               ": Messdaten lassen sich nur aus Dateien im Format PM01BS02 "
               "oder IMEXPORT001 exportieren (Formattyp %1).\n")
               .arg(drive.FormatType());
    return 2;
  }

  const std::string text = BuildExportText(drive, settings.decimal == 0, SeparatorOf(settings));
  if (!parser.isSet(output)) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  const QString out = parser.value(output);
  // Checked before anything is written, with status 2 because the argument is at fault; status 1
  // is kept for a write that was tried and failed.
  if (RefusedAsOwnFile(path, out, QStringLiteral("rilvex-batch export"), err)) return 2;
  const WriteError error =
      WriteFileAtomically(SystemPath(out), text, CRilvexDoc::OwnFiles(SystemPath(path)));
  if (error.number != 0) {
    err << PathText(out) << ": " << QString::fromLocal8Bit(error.reason.c_str()) << "\n";
    return 1;
  }
  // The notice goes to stderr like the errors, and appears only when the text went to a file.
  err << ToQString(kExportSavedMessage) << "\n";
  return 0;
}

}  // namespace rilvex
