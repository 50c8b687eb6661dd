// rilvex-batch info: what the import makes of measurement files, without an edit state.
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cstdio>

#include "BatchCommands.h"
#include "CommandLinePaths.h"
#include "TerminalPrompts.h"
#include "measurement/HeaderItemReader.h"
#include "measurement/MessFahrtDaten.h"
#include "qt/QtText.h"
#include "text/Fields.h"

namespace rilvex {

namespace {

// Numbers go out unconverted, in the units that the table heading in PrintDrive names: a value of
// 25 is 25 tenths of a millimetre, so 2.5 mm.
QJsonObject PointJson(const MESSUNG& p) {
  return {{"station", p.station},
          {"value", p.value},
          {"width", p.width},
          {"speed", p.speed},
          {"limit", p.limit},
          {"marked", p.marked},
          {"comment", ToQString(p.comment)}};
}

// Puts the bytes on stdout as they are, past any QTextStream. JSON output uses only this and the
// text listing only the stream; since the two buffer separately, mixing them in one run could put
// output out of order.
void Write(const QByteArray& text) {
  std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
}

// One drive as a JSON object. The points are written one by one after the rest, so
// that a drive of millions of points is never held as one JSON document.
void WriteDriveJson(const CMessFahrtDaten& drive, bool points) {
  // Empty fields are kept, so that a field's place in the array is its number.
  QJsonArray fields;
  for (int k = 0; k < CMessFahrtDaten::kHeaderFieldCount; ++k)
    fields.append(ToQString(drive.HeaderField(k)));
  QJsonObject object{{"format_type", drive.FormatType()},
                     {"loaded", drive.IsLoaded()},
                     {"incomplete", drive.IsIncomplete()},
                     {"file_limit", drive.FileLimit()},
                     {"range_start", drive.RangeStart()},
                     {"range_end", drive.RangeEnd()},
                     {"ascending", drive.IsAscending()},
                     {"header_text", ToQString(drive.HeaderText())},
                     {"header_fields", fields}};
  // Compact output has no newline after the closing brace, so cutting one byte below removes
  // exactly that brace and leaves the object open for another key.
  QByteArray head = QJsonDocument(object).toJson(QJsonDocument::Compact);
  if (!points) {
    Write(head);
    return;
  }
  head.chop(1);  // the closing brace
  Write(head + ",\"points\":[");
  // The separator goes before each point but the first, so two points give "[", newline, first,
  // comma, newline, second, "]". A drive without points gives an empty array.
  for (int i = 0; i < drive.DisplayedCount(); ++i) {
    Write((i == 0 ? "\n" : ",\n") +
          QJsonDocument(PointJson(drive.RecordAt(i))).toJson(QJsonDocument::Compact));
  }
  // Closes the array and then the object whose brace was cut off above.
  Write("]}");
}

void PrintDrive(QTextStream& out, const QString& path, const CMessFahrtDaten& drive, bool points) {
  auto yesNo = [](bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); };
  out << PathText(path) << "\n"
      << "  format type  " << drive.FormatType() << "\n"
      << "  loaded       " << yesNo(drive.IsLoaded()) << "\n"
      << "  incomplete   " << yesNo(drive.IsIncomplete()) << "\n"
      << "  file limit   " << drive.FileLimit() << "\n"
      << "  range        " << drive.RangeStart() << " .. " << drive.RangeEnd() << " dm, "
      << (drive.IsAscending() ? "ascending" : "descending") << "\n"
      << "  points       " << drive.DisplayedCount() << "\n";
  // Each header item is closed by 0xBF; the field after the last is empty.
  const int items = FieldCount(drive.HeaderText(), "\xBF") - 1;
  // Two closed items make three fields, hence 2. Header text without any item gives no heading and
  // no loop.
  if (items > 0) out << "  header items\n";
  // The reader keeps its own position and each Next moves it on, so it is called exactly once per
  // item, in order.
  HeaderItemReader reader(drive.HeaderText());
  for (int i = 0; i < items; ++i) {
    const HeaderItem item = reader.Next();
    out << "    " << ToQString(item.label) << (item.label.empty() ? "" : " ")
        << ToQString(item.value) << "\n";
  }
  // Empty fields are skipped here, so the number k is printed to show which field a text belongs
  // to.
  for (int k = 0; k < CMessFahrtDaten::kHeaderFieldCount; ++k) {
    if (!drive.HeaderField(k).empty())
      out << "  header field " << k << " " << ToQString(drive.HeaderField(k)) << "\n";
  }
  if (!points) return;
  out << "  station(dm)  value(0.1mm)  width(cm)  speed(km/h)  limit(0.1mm)  marked  comment\n";
  for (int i = 0; i < drive.DisplayedCount(); ++i) {
    const MESSUNG p = drive.RecordAt(i);
    // The widths 11, 12, 9, 11, 12 and 6 are the lengths of the column titles above, which keeps
    // numbers right-aligned under them; change both together. The point's comment is streamed
    // after the formatting, so a "%1" inside it is printed as it stands.
    out << QStringLiteral("  %1  %2  %3  %4  %5  %6  ")
               .arg(p.station, 11)
               .arg(p.value, 12)
               .arg(p.width, 9)
               .arg(p.speed, 11, 'f', 2)
               .arg(p.limit, 12)
               .arg(p.marked ? QStringLiteral("yes") : QStringLiteral("no"), 6)
        << ToQString(p.comment) << "\n";
  }
}

}  // namespace

// Files are handled one after another, and a failing one is reported and passed over. Its status 2
// stays to the end, whatever the later files give.
int RunInfo(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Imports measurement files and shows what was read; no edit state is read or written.\n\n"
      "Exit status: 0 every file read; 2 bad arguments or a file that could not be read (the "
      "others are still shown)."));
  parser.addHelpOption();
  const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Write JSON."));
  const QCommandLineOption pointsOption(QStringLiteral("points"),
                                        QStringLiteral("List every displayed point."));
  parser.addOption(jsonOption);
  parser.addOption(pointsOption);
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Measurement files."),
                               QStringLiteral("FILE..."));
  if (const auto status = ParseCommandLine(parser, arguments, QStringLiteral("rilvex-batch info")))
    return *status;
  const QStringList files = parser.positionalArguments();
  if (files.isEmpty()) {
    QTextStream(stderr) << "rilvex-batch info: no file given\n\n" << parser.helpText();
    return 2;
  }
  const bool json = parser.isSet(jsonOption);
  const bool points = parser.isSet(pointsOption);

  QTextStream out(stdout);
  QTextStream err(stderr);
  // Several files give a JSON array of the drives that could be read.
  const bool array = json && files.size() > 1;
  // The array depends on how many files were named, not on how many could be read: two files of
  // which one fails still give an array of one, and if both fail it is empty.
  if (array) Write("[");
  int written = 0;
  int status = 0;
  TerminalPrompts prompts;
  // Each file gets a fresh drive, so nothing is carried over from the one before.
  for (const QString& path : files) {
    CMessFahrtDaten drive;
    const LoadResult result = drive.LoadFromFile(SystemPath(path), prompts);
    const QString problem = !result.read        ? QString::fromLocal8Bit(result.error.c_str())
                            : !drive.IsLoaded() ? QStringLiteral("Unerwartetes Dateiformat.")
                                                : QString();
    if (!problem.isEmpty()) {
      err << PathText(path) << ": " << problem << "\n";
      // The stream buffers, so without this the message could come after those that the prompts
      // write to stderr for later files.
      err.flush();
      status = 2;
      continue;
    }
    if (!json) {
      PrintDrive(out, path, drive, points);
      continue;
    }
    // Only drives that were read are counted. With three files and the second unreadable, the
    // first and third are joined by one comma; if the first fails, no comma leads the array.
    if (written++ > 0) Write(",\n");
    WriteDriveJson(drive, points);
  }
  if (array) Write("]");
  // Ends the JSON with a newline, but leaves stdout empty when a single named file could not be
  // read.
  if (json && (array || written > 0)) Write("\n");
  return status;
}

}  // namespace rilvex
