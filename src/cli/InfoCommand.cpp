// rilvex-batch info: what the import makes of measurement files, without an edit state.
#include <QCommandLineParser>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cstdio>

#include "BatchCommands.h"
#include "measurement/HeaderItemReader.h"
#include "measurement/MessFahrtDaten.h"
#include "platform/QtText.h"
#include "text/Fields.h"

namespace rilvex {

namespace {

QJsonObject PointJson(const MESSUNG& p) {
  return {{"station", p.station}, {"value", p.value},   {"width", p.width},
          {"speed", p.speed},     {"limit", p.limit},   {"marked", p.marked},
          {"comment", ToQString(p.comment)}};
}

QJsonObject DriveJson(const CMessFahrtDaten& drive, bool points) {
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
  if (points) {
    QJsonArray list;
    for (int i = 0; i < drive.DisplayedCount(); ++i) list.append(PointJson(drive.RecordAt(i)));
    object.insert(QStringLiteral("points"), list);
  }
  return object;
}

void PrintDrive(QTextStream& out, const QString& path, const CMessFahrtDaten& drive, bool points) {
  auto yesNo = [](bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); };
  out << path << "\n"
      << "  format type  " << drive.FormatType() << "\n"
      << "  loaded       " << yesNo(drive.IsLoaded()) << "\n"
      << "  incomplete   " << yesNo(drive.IsIncomplete()) << "\n"
      << "  file limit   " << drive.FileLimit() << "\n"
      << "  range        " << drive.RangeStart() << " .. " << drive.RangeEnd() << " dm, "
      << (drive.IsAscending() ? "ascending" : "descending") << "\n"
      << "  points       " << drive.DisplayedCount() << "\n";
  // Each header item is closed by 0xBF; the field after the last is empty.
  const int items = FieldCount(drive.HeaderText(), "\xBF") - 1;
  if (items > 0) out << "  header items\n";
  HeaderItemReader reader(drive.HeaderText());
  for (int i = 0; i < items; ++i) {
    const HeaderItem item = reader.Next();
    out << "    " << ToQString(item.label) << (item.label.empty() ? "" : " ")
        << ToQString(item.value) << "\n";
  }
  for (int k = 0; k < CMessFahrtDaten::kHeaderFieldCount; ++k) {
    if (!drive.HeaderField(k).empty())
      out << "  header field " << k << " " << ToQString(drive.HeaderField(k)) << "\n";
  }
  if (!points) return;
  out << "  station(dm)  value(0.1mm)  width(cm)  speed(km/h)  limit(0.1mm)  marked  comment\n";
  for (int i = 0; i < drive.DisplayedCount(); ++i) {
    const MESSUNG p = drive.RecordAt(i);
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

int RunInfo(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Imports measurement files and shows what was read; no edit state is read or written."));
  parser.addHelpOption();
  const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Write JSON."));
  const QCommandLineOption points(QStringLiteral("points"), QStringLiteral("List every displayed point."));
  parser.addOption(json);
  parser.addOption(points);
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Measurement files."),
                               QStringLiteral("FILE..."));
  parser.process(arguments);
  const QStringList files = parser.positionalArguments();
  if (files.isEmpty()) {
    QTextStream(stderr) << "rilvex-batch info: no file given\n\n" << parser.helpText();
    return 2;
  }

  QTextStream out(stdout);
  QTextStream err(stderr);
  QJsonArray objects;
  int status = 0;
  for (const QString& path : files) {
    CMessFahrtDaten drive;
    const LoadResult result = drive.LoadFromFile(QFile::encodeName(path).toStdString());
    if (!result.read) {
      err << path << ": " << QString::fromLocal8Bit(result.error.c_str()) << "\n";
      status = 2;
      continue;
    }
    if (!drive.IsLoaded()) {
      err << path << ": " << ToQString("Unerwartetes Dateiformat.") << "\n";
      status = 2;
      continue;
    }
    if (parser.isSet(json)) {
      objects.append(DriveJson(drive, parser.isSet(points)));
    } else {
      PrintDrive(out, path, drive, parser.isSet(points));
    }
  }
  if (parser.isSet(json)) {
    out.flush();
    const QJsonDocument document = files.size() > 1 ? QJsonDocument(objects)
                                   : objects.isEmpty() ? QJsonDocument()
                                                       : QJsonDocument(objects.first().toObject());
    if (!document.isNull()) {
      const QByteArray text = document.toJson(QJsonDocument::Indented);
      std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    }
  }
  return status;
}

}  // namespace rilvex
