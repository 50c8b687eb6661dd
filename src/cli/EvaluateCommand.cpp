// rilvex-batch evaluate and print: open measurement files as the desktop program does,
// set sections and excluded ranges when asked, detect the exceedances, and show the
// evaluation or write the diagram pages; the ".zi4" is written only with --store.
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTextStream>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "BatchCommands.h"
#include "CommandLinePaths.h"
#include "PageOutput.h"
#include "TerminalProgress.h"
#include "document/EvaluationTables.h"
#include "document/RilvexDoc.h"
#include "editstate/EditStateValues.h"
#include "editstate/OtherMeasurementTexts.h"
#include "evaluation/Detection.h"
#include "evaluation/ReportProgram.h"
#include "measurement/RecordBuilding.h"
#include "platform/Files.h"
#include "platform/MemoryProfile.h"
#include "platform/OverlayProfile.h"
#include "qt/QtText.h"
#include "qt/SettingsProfile.h"
#include "text/Numbers.h"
#include "view/ViewState.h"

namespace rilvex {

namespace {

// Messages kept per document, so that documents evaluated at once still tell them in
// the order of the files. Questions take their default, Yes/No questions Yes with --yes.
class BufferedPrompts : public Prompts {
 public:
  // One object serves one document and is made inside Evaluate, so threads working on different
  // files do not share a message buffer.
  BufferedPrompts(bool yes, const QString& path) : yes_(yes), path_(path) {}
  // Nothing waits for a person: the text is appended to `messages` and the answer is given at
  // once. With --yes only a Yes/No question is answered Yes; a message with other buttons still
  // gets its default. Line ends become plain "\n", and each message ends with one, so that the
  // collected text can be written to stderr as it is.
  PromptAnswer Show(const PromptMessage& message) override {
    QString text = MessageText(message.text, path_);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    messages += text + QLatin1Char('\n');
    if (message.buttons == PromptButtons::YesNo && yes_) return PromptAnswer::Yes;
    return message.defaultAnswer;
  }
  QString messages;

 private:
  bool yes_;
  QString path_;  // the file the messages are about, spelt as given
};

// Appended to the description of both commands. The numbers are assigned in Evaluate and weighed
// by `rank` at the end of RunEvaluateOrPrint, so a new status needs a change in all three places.
constexpr const char* kExitStatus =
    "\n\nExit status: 0 done; 2 bad arguments or a file not opened; 3 detection stopped; "
    "4 pages not written (evaluate --csv: the tables); 5 a .zi4 not written; 6 a .zi4 in "
    "use by another program longer than --wait. Of several files, the highest of 4 to 6, "
    "else 2, else 3.";

// Filled by RunEvaluateOrPrint before any thread starts, then read by all of them through a const
// reference. It must not change once the evaluation has begun. An empty optional means that the
// option was not given and the document's own value stays.
struct Options {
  bool json = false;
  std::optional<DetectionMode> mode;
  std::optional<QString> trough;
  // Still in the form typed on the command line. RunEvaluateOrPrint has passed each entry through
  // SectionGroup before Evaluate reads it, and Evaluate relies on that.
  QStringList sections;
  QStringList excludes;
  bool yes = false;
  bool store = false;
  bool reportProgram = false;
  bool comparisons = false;
  // print: the diagram pages instead of the evaluation, detecting only when a mode or
  // sections are given.
  bool print = false;
  DiagramOutput diagram;
  QString evaluationPdf;
  QString csvDir;  // evaluate: the two tables into this folder
  std::optional<int> scale;
  // Replaced by --wait in every run that gets as far as opening a file, since that option has a
  // default of its own, also 10 seconds.
  std::chrono::milliseconds lockWait{10000};
  // Stands for a comparison drive's points in the JSON until they are written; no
  // text of a file can hold it.
  QString pointsMark =
      QStringLiteral("points-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  // --take-texts: read once, taken into every file's empty fields.
  std::optional<OtherMeasurementTexts> takeTexts;
};

// A comparison drive's points (station, value) until the JSON is written: as JSON
// objects, millions of points would take GBs.
using StationValues = std::vector<std::pair<int, int>>;

// The result of one file, filled by one thread and read only after all threads are joined. The
// texts are kept here instead of being printed during the work, so the output follows the order of
// the files whatever order they finish in.
struct Outcome {
  int status = 0;  // as kExitStatus tells
  QByteArray out;
  QString err;
  QJsonObject json;
  // In the order of the drives' "points" in `json`, each of which holds the mark.
  std::vector<StationValues> points;
  // Set once the document is open. While it is false, `out` and `json` are left out of the output,
  // but `err` and `status` still count.
  bool opened = false;
};

// The JSON text with each "points" mark, in order, replaced by its points as an
// indented array, written to stdout as it goes.
void WriteJsonWithPoints(const QByteArray& text, const QString& mark,
                         const std::vector<const StationValues*>& points) {
  // The quotes belong to the search text, so a match covers the whole JSON string and the array
  // takes its place without quotes left over. The mark consists of letters, digits and hyphens,
  // which JSON writes unescaped, so it is found exactly as it was inserted.
  const QByteArray quoted = '"' + mark.toUtf8() + '"';
  std::string buffer;
  const auto flush = [&] {
    std::fwrite(buffer.data(), 1, buffer.size(), stdout);
    buffer.clear();
  };
  qsizetype from = 0;
  std::size_t next = 0;
  // `from` is the first byte of `text` not yet copied and `next` the list for the next mark. Marks
  // and lists are paired by position alone, so `points` must be in the order in which the drives
  // stand in the text.
  for (qsizetype at; (at = text.indexOf(quoted, from)) >= 0 && next < points.size();) {
    buffer.append(text.constData() + from, static_cast<std::size_t>(at - from));
    // The key's own indentation, as QJsonDocument indents the lines it writes.
    const qsizetype line = text.lastIndexOf('\n', at) + 1;
    std::size_t indent = 0;
    while (text.at(line + static_cast<qsizetype>(indent)) == ' ') ++indent;
    // QJsonDocument indents by four spaces a level. For a single file the "points" key stands at
    // 12 spaces, so each point's braces go to 16, its keys to 20, and the closing bracket returns
    // to 12. With several files everything is one level deeper.
    const std::string outer(indent + 4, ' ');
    const std::string inner(indent + 8, ' ');
    buffer += "[\n";
    const StationValues& list = *points[next++];
    for (std::size_t i = 0; i < list.size(); ++i) {
      buffer += outer + "{\n" + inner + "\"station\": " + std::to_string(list[i].first) + ",\n" +
                inner + "\"value\": " + std::to_string(list[i].second) + "\n" + outer + "}";
      // The last point gets no comma, as JSON allows none there. An empty list skips the loop and
      // leaves just the two brackets on lines of their own.
      buffer += i + 1 < list.size() ? ",\n" : "\n";
      // Written out whenever more than 1 MiB has gathered, so the memory needed does not grow with
      // the number of points.
      if (buffer.size() > (1 << 20)) flush();
    }
    buffer.append(indent, ' ');
    buffer += ']';
    from = at + quoted.size();
  }
  // The rest after the last mark, or the whole text when there are no marks, as without
  // --comparisons.
  buffer.append(text.constData() + from, static_cast<std::size_t>(text.size() - from));
  flush();
}

// "START_M:WIDTH_CM:LIMIT_MM:K:PRICE[:0]" as a section group.
std::optional<std::string> SectionGroup(const QString& text) {
  // Five parts, or six when the last is exactly "0"; anything else gives nullopt, which the
  // command line reports as a bad argument. Empty parts are counted too, so "1::2:3:4" has five.
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() < 5 || parts.size() > 6 || (parts.size() == 6 && parts[5] != QLatin1String("0")))
    return std::nullopt;
  // Metres become decimetres and millimetres become tenths of a millimetre, the units the
  // evaluation table names. "100:400:4:5:20" gives start 1000 and limit 40, and the group
  // "[1000|400|40|10|5|20|1||||]"; with ":0" appended, the 1 after the price becomes 0.
  const auto start = RoundToStored(ParseDecimal(FromQString(parts[0])) * 10.0);
  const auto limit = RoundToStored(ParseDecimal(FromQString(parts[2])) * 10.0);
  if (!start || !limit) return std::nullopt;
  std::string group(1, '[');
  // A limit of zero or less is written as an empty field, not as a number. K and price are copied
  // as typed, without being parsed here, so this function does not turn down a wrong number in
  // them.
  for (const std::string& part :
       {FormatInt(*start), std::string("|"), FormatInt(ParseLeadingInt(FromQString(parts[1]))),
        std::string("|"), *limit > 0 ? FormatInt(*limit) : std::string(), std::string("|10|"),
        FromQString(parts[3]), std::string("|"), FromQString(parts[4]), std::string("|"),
        std::string(parts.size() == 6 ? "0" : "1"), std::string("||||]")})
    group += part;
  return group;
}

// No text becomes JSON null. The table tests the same value with isNull and prints "-" for it, so
// both outputs tell a missing deduction from an empty one.
QJsonValue TextOrNull(const std::optional<std::string>& text) {
  return text ? QJsonValue(ToQString(*text)) : QJsonValue();
}

// Opens one file, applies the options to its edit state, detects, rebuilds the report and fills
// the outcome with pages, table or JSON. It runs on several threads at once: whatever it changes
// is local, and the arguments they share are const. After a successful Open every return must go
// through `finish`, or the edit state is not stored and the messages are lost.
Outcome Evaluate(const QString& path, const Options& options, const FahrtEinstellungen& defaults,
                 const SectionDefaults& sectionDefaults, const MemoryProfile& profileSnapshot) {
  Outcome outcome;
  BufferedPrompts prompts(options.yes, path);
  const QString shownPath = PathText(path);
  OverlayProfile profile(profileSnapshot);  // what detection remembers stays here
  // The dialog is confirmed with the values it already holds, as nobody is there to change them.
  // The section defaults must be in the host before Open, which is where the host is used.
  DocumentHost host{prompts, defaults, [](VorabanpassungenLogic& dialog) { return dialog.Ok(); },
                    options.store, options.lockWait};
  host.sectionDefaults = sectionDefaults;
  CRilvexDoc doc;
  if (!doc.Open(SystemPath(path), host)) {
    // A busy edit state has its own status so that a caller can tell "try again later" from a file
    // that cannot be opened. Nothing has been changed at this point, so there is no Close.
    outcome.status = doc.Refusal() == OpenRefusal::EditStateBusy ? 6 : 2;
    // Some messages already begin with the path; putting it in front again would name the file
    // twice.
    outcome.err = prompts.messages.startsWith(shownPath)
                      ? prompts.messages
                      : shownPath + QStringLiteral(": ") + prompts.messages;
    return outcome;
  }
  outcome.opened = true;
  // The edit state stored when asked for, and every message named by the file.
  const auto finish = [&] {
    // Close comes before the messages are collected, because it can add some of its own through
    // the same prompts. A failed store sets 5 over an earlier 3 or 4, which agrees with the
    // ranking of the statuses across files.
    if (options.store && !doc.Close(prompts)) outcome.status = 5;
    outcome.err = prompts.messages.isEmpty() ? QString()
                                             : shownPath + QStringLiteral(": ") + prompts.messages;
    return outcome;
  };
  CBearbeitungsstand& state = doc.EditState();
  // Done before the sections, the detection and the pages, so that the pages are written with the
  // texts taken over. They reach the .zi4 only when `finish` stores it.
  if (options.takeTexts) TakeTexts(state, *options.takeTexts);

  if (!options.sections.isEmpty()) {
    std::string text;
    // Dereferenced without a check: RunEvaluateOrPrint has already refused every text for which
    // SectionGroup gives nullopt. Keep that check if this function is called from elsewhere.
    for (const QString& section : options.sections) text += *SectionGroup(section);
    const StationRange range = state.ShownRange();
    AbschnittListe list;
    list.Load(text, range.from, range.to);
    // The first section is moved to the start of the shown range, whatever START_M it was given.
    // If the range starts at 0 and the first section was given as 100 m, its start changes from
    // 1000 to 0. The list is normalised afterwards because a start has changed. The test is
    // needed, since front() of an empty list is undefined.
    if (!list.Sections().empty()) {
      list.MutableSections().front().start = range.from;
      list.Normalise();
    }
    list.Store(doc.Drive());
    SetSections(state, list.ToText(), doc.Drive());
  }
  // The texts are known to have exactly two parts. The ranges are added to those the document
  // already has and must be there before DetectAll, which reads them.
  for (const QString& text : options.excludes) {
    const QStringList parts = text.split(QLatin1Char(':'));
    doc.Excluded().Add(StationFieldDecimetres(FromQString(parts.value(0))),
                       StationFieldDecimetres(FromQString(parts.value(1))), "");
  }

  // Stands in for the desktop program's choice of mode: it starts from the proposed choice and
  // overrides only what the command line gives. It always returns a value, so it never cancels the
  // detection.
  const auto choose = [&](const DetectionChoice& initial) {
    DetectionChoice choice = initial;
    if (options.mode) choice.mode = *options.mode;
    if (options.trough) choice.troughLimit = FromQString(*options.trough);
    return std::optional(choice);
  };
  // evaluate always detects. For print, --trough or --exclude alone does not start a detection; a
  // mode or a section is needed.
  const bool detect = !options.print || options.mode || !options.sections.isEmpty();
  if (detect &&
      !DetectAll(state, doc.Drive(), doc.Exceedances(), doc.Excluded(), profile, prompts, choose))
    outcome.status = 3;
  // Must follow the detection and the changes of sections, since the sums, deductions and
  // evaluation pages below are read from the report.
  doc.RebuildReport();

  if (options.print) {
    if (options.scale) state.SetLengthScale(*options.scale);
    // `error` is taken by reference, so the text the writer puts there during the same call is
    // seen here. A negative page count means failure and adds a message; otherwise a line such as
    // "out.pdf: 3 pages" goes to the output. A failed diagram PDF does not keep the evaluation PDF
    // from being tried.
    const auto written = [&](const QString& pdf, int pages, const QString& error) {
      if (pages < 0) {
        outcome.status = 4;
        prompts.messages += error + QLatin1Char('\n');
        return;
      }
      outcome.out += QStringLiteral("%1: %2 %3\n")
                         .arg(PathText(pdf))
                         .arg(pages)
                         .arg(pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"))
                         .toUtf8();
    };
    QString error;
    if (!options.diagram.pdf.isEmpty())
      written(options.diagram.pdf, WriteDiagramPages(doc, options.diagram, prompts, error), error);
    if (!options.evaluationPdf.isEmpty()) {
      // The same string serves both writers; without clearing it, the reason of the first failure
      // could appear in the message about the second.
      error.clear();
      if (doc.Report().PagesCut()) prompts.Warning(EvaluationPagesCutText());
      written(options.evaluationPdf,
              WriteEvaluationPages(doc, options.evaluationPdf, options.diagram.pngDir, error,
                                   options.diagram.pdfa),
              error);
    }
    return finish();
  }

  if (!options.csvDir.isEmpty()) {
    // A failure here sets the status and names the file concerned, but the evaluation is still
    // shown and, with --store, still stored.
    const TablesWriteResult written = WriteEvaluationTables(doc, SystemPath(options.csvDir));
    if (written.error.number != 0) {
      outcome.status = 4;
      prompts.messages += PathText(QString::fromStdU16String(written.failed.u16string())) +
                          QStringLiteral(": ") + QString::fromLocal8Bit(written.error.reason) +
                          QLatin1Char('\n');
    }
  }

  const ReportProgram& report = doc.Report();
  const StationRange range = state.ShownRange();
  const std::vector<ABSCHNITT> sections = ParseSectionsForEvaluation(state);
  QJsonArray sectionsJson;
  // The stream writes into outcome.out through a buffer of its own. It must be flushed before each
  // `finish`, which copies the outcome; rows still in the buffer would be missing from the copy.
  QTextStream table(&outcome.out);
  table << shownPath << "\n  mode " << ToInt(state.DetectionMode()) << ", range " << range.from
        << " .. " << range.to
        << " dm\n  sections: start(dm) end(dm) evaluated width(cm) limit(0.1mm) k "
        << "price sum_p2 deduction\n";
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const ABSCHNITT& s = sections[i];
    // The report is asked by index, so `sections` must keep the order in which
    // ParseSectionsForEvaluation gives it; sorting or filtering it here would put sums beside the
    // wrong sections.
    const SectionResult result = report.Section(static_cast<int>(i));
    const int sum = result.sumP2;
    const QJsonValue deduction = TextOrNull(result.deduction);
    // Each output only in the format asked for: a drive can give thousands of rows.
    if (options.json)
      sectionsJson.append(QJsonObject{{"start", s.start},
                                      {"end", s.end},
                                      {"evaluated", s.evaluate},
                                      {"width", s.width},
                                      {"limit", s.limit},
                                      {"k", s.factorK},
                                      {"price", s.unitPrice},
                                      {"sum_p2", sum},
                                      {"deduction", deduction}});
    table << "    " << s.start << " " << s.end << " " << (s.evaluate ? "yes" : "no") << " "
          << s.width << " " << s.limit << " " << s.factorK << " " << s.unitPrice << " " << sum
          << " " << (deduction.isNull() ? QStringLiteral("-") : deduction.toString()) << "\n";
  }
  QJsonArray exceedancesJson;
  ExceedanceList& list = doc.Exceedances();
  table << "  exceedances: number station(m) value(mm) p p2 considered speed remark\n";
  for (int i = 0; i < list.Count(); ++i) {
    const UEBERSCHREITUNG e = list.At(i);
    if (options.json) {
      // JSON takes the numbers as the list holds them, while the table converts them: a value of
      // 45 stays 45 here and is divided by 10 to 4.5 mm there. The remark appears only in the
      // table.
      exceedancesJson.append(QJsonObject{{"number", e.number},
                                         {"station", e.station},
                                         {"value", e.value},
                                         {"p", e.p},
                                         {"p2", e.p2},
                                         {"considered", e.considered},
                                         {"speed", e.speed}});
      continue;
    }
    table << "    " << e.number << " " << ToQString(Metres(e.station)) << " "
          << ToQString(FormatDecimal(e.value / 10.0, 1)) << " " << e.p << " " << e.p2 << " "
          << (e.considered ? "yes" : "no") << " " << ToQString(FormatDecimal(e.speed, 1)) << " "
          << ToQString(list.Remark(e.station)) << "\n";
  }
  const int totalSum = report.TotalSumP2();
  const QJsonValue totalDeduction = TextOrNull(report.TotalDeduction());
  table << "  total sum_p2 " << totalSum << ", total deduction "
        << (totalDeduction.isNull() ? QStringLiteral("-") : totalDeduction.toString()) << "\n";
  // Needed even without --comparisons, as both ways out from here copy outcome.out.
  table.flush();
  if (options.comparisons) {
    QJsonArray drives;
    table << "  comparisons: slot loaded points range(dm) offset(m)\n";
    for (int n = 1; n <= 4; ++n) {
      // The array counts from 0, while ComparisonDrive and the slot shown to the user count from
      // 1.
      const CMessFahrtDaten& drive = doc.Comparisons()[static_cast<std::size_t>(n - 1)];
      const ComparisonDriveEntry entry = state.ComparisonDrive(n);
      const bool loaded = drive.IsLoaded();
      const int count = loaded ? drive.DisplayedCount() : 0;
      if (options.json) {
        // An entry is made for every slot, also for one not loaded, because each slot's JSON
        // carries a mark. Leaving out the empty ones would give the points of a later drive to an
        // earlier slot. The reference holds only until the next emplace_back, so it is not kept
        // beyond this round.
        StationValues& points = outcome.points.emplace_back();
        points.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) points.emplace_back(drive.StationAt(i), drive.ValueAt(i));
        drives.append(QJsonObject{{"slot", n},
                                  {"path", ToQString(entry.path)},
                                  {"loaded", loaded},
                                  {"offset", drive.ComparisonOffset()},
                                  {"mirror", entry.mirror},
                                  {"range_start", loaded ? drive.RangeStart() : 0},
                                  {"range_end", loaded ? drive.RangeEnd() : 0},
                                  {"points", options.pointsMark}});
      }
      // A slot that is not loaded shows zeros for count and range, and is listed all the same so
      // that there are always four rows.
      table << "    " << n << " " << (loaded ? "yes" : "no") << " " << count << " "
            << (loaded ? drive.RangeStart() : 0) << " .. " << (loaded ? drive.RangeEnd() : 0) << " "
            << ToQString(FormatDecimal(drive.ComparisonOffset(), 1)) << "\n";
    }
    table.flush();
    if (options.json) outcome.json.insert(QStringLiteral("comparisons"), drives);
  }
  if (!options.json) return finish();

  outcome.json.insert(QStringLiteral("mode"), ToInt(state.DetectionMode()));
  outcome.json.insert(QStringLiteral("range_start"), range.from);
  outcome.json.insert(QStringLiteral("range_end"), range.to);
  outcome.json.insert(QStringLiteral("sections"), sectionsJson);
  outcome.json.insert(QStringLiteral("exceedances"), exceedancesJson);
  outcome.json.insert(QStringLiteral("total_sum_p2"), totalSum);
  outcome.json.insert(QStringLiteral("total_deduction"), totalDeduction);
  if (options.reportProgram) {
    QJsonArray lines;
    for (const std::string& line : doc.Report().Lines()) lines.append(ToQString(line));
    outcome.json.insert(QStringLiteral("report_program"), lines);
  }
  return finish();
}

// Both commands share this path: parse, check all arguments, read the profile, evaluate the files
// on one or more threads, then print in file order. Whatever can be refused is refused with status
// 2 before the first measurement file is opened, so a bad argument does not leave a batch half
// done.
int RunEvaluateOrPrint(const QStringList& arguments, bool print) {
  const QString name =
      print ? QStringLiteral("rilvex-batch print") : QStringLiteral("rilvex-batch evaluate");
  QCommandLineParser parser;
  parser.setApplicationDescription(
      print
          ? QStringLiteral("Opens a measurement file as the desktop program does and writes its "
                           "diagram pages (landscape A4) and its evaluation pages (portrait A4) to "
                           "PDFs. Exceedances are "
                           "detected when a mode or sections are given. Nothing else is "
                           "written without --store. With --take-texts, the header and footer "
                           "texts and heading lines left empty are taken from another "
                           "measurement's .zi4, as the desktop program's \"Daten aus .zi4-Datei "
                           "einer anderen Messung übernehmen\" does.") +
                QLatin1String(kExitStatus)
          : QStringLiteral("Opens measurement files as the desktop program does, detects the "
                           "exceedances and shows the evaluation. Nothing is written without "
                           "--store. With --take-texts, the header and footer texts and heading "
                           "lines left empty are taken from another measurement's .zi4, as the "
                           "desktop program's \"Daten aus .zi4-Datei einer anderen Messung "
                           "übernehmen\" does.") +
                QLatin1String(kExitStatus));
  parser.addHelpOption();
  const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Write JSON."));
  // The list in the help comes from kDetectionModes, but the range "0 to 6" is written out in the
  // option texts and in the error message below, so a new mode needs those changed too.
  QStringList modes;
  for (const DetectionMode m : kDetectionModes)
    modes << QStringLiteral("%1 %2").arg(ToInt(m)).arg(QLatin1StringView(Describe(m).name));
  const QCommandLineOption mode(
      QStringLiteral("mode"),
      QStringLiteral("Detection mode, by its name or its number 0 to 6: %1. A name with spaces "
                     "is quoted; the part in brackets may be left off.")
          .arg(modes.join(QStringLiteral("; "))),
      QStringLiteral("NAME|0-6"));
  const QCommandLineOption trough(QStringLiteral("trough"), QStringLiteral("Trough limit, mm."),
                                  QStringLiteral("MM"));
  const QCommandLineOption section(
      QStringLiteral("section"),
      QStringLiteral("A section, repeatable, in route order; a trailing :0 leaves it out."),
      QStringLiteral("START_M:WIDTH_CM:LIMIT_MM:K:PRICE[:0]"));
  const QCommandLineOption exclude(QStringLiteral("exclude"),
                                   QStringLiteral("A range without detection, repeatable."),
                                   QStringLiteral("FROM_M:TO_M"));
  const QCommandLineOption yes(QStringLiteral("yes"),
                               QStringLiteral("Evaluate sections without a limit too."));
  const QCommandLineOption store(QStringLiteral("store"), QStringLiteral("Write the .zi4 files."));
  const QCommandLineOption wait(
      QStringLiteral("wait"),
      QStringLiteral("With --store, wait this long for another program editing a file."),
      QStringLiteral("SECONDS"), QStringLiteral("10"));
  const QCommandLineOption takeTexts(
      QStringLiteral("take-texts"),
      QStringLiteral("Fill the empty header and footer texts and heading lines from this .zi4 "
                     "(kept only with --store). A file that cannot be read stops the run "
                     "before any file is opened (exit status 2)."),
      QStringLiteral("OTHER.zi4"));
  const QCommandLineOption report(QStringLiteral("report-program"),
                                  QStringLiteral("Add the report program to the JSON."));
  const QCommandLineOption comparisons(
      QStringLiteral("comparisons"),
      QStringLiteral("Add the four comparison drives as the document loaded them."));
  const QCommandLineOption csv(
      QStringLiteral("csv"),
      QStringLiteral("Also write the sections and the exceedances as abschnitte.csv and "
                     "ueberschreitungen.csv into this folder (Windows-1252, ';', decimal comma; "
                     "one FILE)."),
      QStringLiteral("DIR"));
  const QCommandLineOption jobs(QStringLiteral("j"), QStringLiteral("Files evaluated at once."),
                                QStringLiteral("N"), QStringLiteral("1"));
  const QCommandLineOption profileFile(
      QStringLiteral("profile"), QStringLiteral("Read this profile (INI) instead of the user's."),
      QStringLiteral("FILE"));
  const QCommandLineOption diagram(QStringLiteral("diagram"),
                                   QStringLiteral("Write the diagram pages to this PDF."),
                                   QStringLiteral("OUT.pdf"));
  const QCommandLineOption evaluation(
      QStringLiteral("evaluation"),
      QStringLiteral("Write the evaluation pages to this PDF (portrait A4)."),
      QStringLiteral("OUT.pdf"));
  const QCommandLineOption pages(
      QStringLiteral("pages"), QStringLiteral("Only these diagram pages."), QStringLiteral("A-B"));
  const QCommandLineOption png(QStringLiteral("png"),
                               QStringLiteral("Also write each page as a 150 dpi PNG here "
                                              "(page-NNN.png, evaluation-NNN.png)."),
                               QStringLiteral("DIR"));
  const QCommandLineOption scale(
      QStringLiteral("scale"),
      QStringLiteral("Length scale 1:N, N one of 100, 200, 400, 1000, 2000, 5000."),
      QStringLiteral("N"));
  const QCommandLineOption strips(QStringLiteral("strips"), QStringLiteral("Strips per page."),
                                  QStringLiteral("2|3"));
  const QCommandLineOption language(
      QStringLiteral("language"),
      QStringLiteral("Print the labels of the diagram pages from this language table instead of "
                     "lang.txt in the working directory (lines {KEY}{German}{text}; without "
                     "either, the labels are German)."),
      QStringLiteral("FILE"));
  const QCommandLineOption pdfa(
      QStringLiteral("pdfa"),
      QStringLiteral("Write the PDFs as PDF/A-1b for archiving (fonts embedded, XMP metadata)."));
  // Options of only one command are added only for that command. Asking the parser about an option
  // it was not given makes Qt print a warning, which is why the code below tests `print` before it
  // asks.
  parser.addOptions({mode, trough, section, exclude, yes, store, wait, takeTexts, profileFile});
  if (print) {
    parser.addOptions({diagram, evaluation, pages, png, scale, strips, language, pdfa});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Measurement file."),
                                 QStringLiteral("FILE"));
  } else {
    parser.addOptions({json, report, comparisons, csv, jobs});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Measurement files."),
                                 QStringLiteral("FILE..."));
  }
  // A value means that the run ends here with that status; without one the arguments were parsed
  // and the work goes on.
  if (const auto status = ParseCommandLine(parser, arguments, name)) return *status;

  QTextStream err(stderr);
  const QStringList files = parser.positionalArguments();
  Options options;
  // The order matters: for print the parser does not know --json and must not be asked. The same
  // holds for --report-program and --comparisons below.
  options.json = !print && parser.isSet(json);
  options.sections = parser.values(section);
  options.excludes = parser.values(exclude);
  options.yes = parser.isSet(yes);
  options.store = parser.isSet(store);
  options.reportProgram = !print && parser.isSet(report);
  options.comparisons = !print && parser.isSet(comparisons);
  options.print = print;
  if (parser.isSet(mode)) {
    options.mode = ParseDetectionMode(FromQString(parser.value(mode)));
    if (!options.mode) {
      err << name << ": --mode takes a mode's name as --help lists it, or 0 to 6\n";
      return 2;
    }
  }
  if (parser.isSet(trough)) options.trough = parser.value(trough);
  {
    bool ok = false;
    const double seconds = parser.value(wait).toDouble(&ok);
    if (!ok || !(seconds >= 0.0 && seconds <= 86400.0)) {
      err << name << ": --wait takes seconds, 0 to 86400\n";
      return 2;
    }
    options.lockWait = std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
  }
  // This check is what allows Evaluate to dereference SectionGroup's result.
  for (const QString& text : options.sections) {
    if (!SectionGroup(text)) {
      err << name << ": --section " << text << ": expected START_M:WIDTH_CM:LIMIT_MM:K:PRICE[:0]\n";
      return 2;
    }
  }
  for (const QString& text : options.excludes) {
    // Only the number of parts is checked: "10:20" passes and "10" does not. The numbers
    // themselves are read later, in Evaluate.
    if (text.split(QLatin1Char(':')).size() != 2) {
      err << name << ": --exclude " << text << ": expected FROM_M:TO_M\n";
      return 2;
    }
  }
  if (files.isEmpty()) {
    err << name << ": no file given\n\n" << parser.helpText();
    return 2;
  }
  if (!print && parser.isSet(csv)) {
    options.csvDir = parser.value(csv);
    // The two tables have fixed names, so a second file would overwrite those of the first.
    if (files.size() != 1) {
      err << name << ": --csv takes one FILE\n";
      return 2;
    }
    // A missing folder is made, one level as mkdir makes it.
    const std::filesystem::path folder = SystemPath(options.csvDir);
    std::error_code error;
    // symlink_status looks at a link itself, so a link whose target is missing counts as existing
    // and no folder is made in its place; the is_directory test below follows the link and refuses
    // it. A link to a real folder passes both.
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder, error)) &&
        !std::filesystem::create_directory(folder, error)) {
      err << name << ": --csv " << PathText(options.csvDir) << ": "
          << QString::fromLocal8Bit(error.message().c_str()) << "\n";
      return 2;
    }
    std::error_code unknown;
    if (!std::filesystem::is_directory(folder, unknown)) {
      err << name << ": --csv " << PathText(options.csvDir) << ": not a folder\n";
      return 2;
    }
    // Each output name is held against the measurement file before that is opened, so that a table
    // is not written over its own source.
    for (const std::string_view table : {kSectionsTableName, kExceedancesTableName}) {
      const QString output = QDir(options.csvDir).filePath(QString::fromLatin1(table));
      if (RefusedAsOwnFile(files.first(), output, name, err)) return 2;
    }
  }
  if (parser.isSet(takeTexts)) {
    // Read before anything is evaluated: a batch that went on without the office's texts
    // would print every sheet without them.
    std::string failure;
    options.takeTexts = ReadOtherMeasurementTexts(SystemPath(parser.value(takeTexts)), &failure);
    if (!options.takeTexts) {
      err << name << ": --take-texts " << PathText(parser.value(takeTexts))
          << ": not read as a .zi4 file: " << QString::fromStdString(failure) << "\n";
      return 2;
    }
  }
  if (print) {
    options.diagram.pdf = parser.value(diagram);
    options.diagram.pngDir = parser.value(png);
    options.evaluationPdf = parser.value(evaluation);
    options.diagram.pdfa = parser.isSet(pdfa);
    // The page files are named on the command line, so one run can serve only one measurement.
    // --png alone is not enough: the images are made while a PDF is written.
    if (files.size() != 1 || (options.diagram.pdf.isEmpty() && options.evaluationPdf.isEmpty())) {
      err << name << ": expected one FILE and --diagram OUT.pdf or --evaluation OUT.pdf\n";
      return 2;
    }
    // Compared as absolute paths, so that in the folder /work "a.pdf" and "/work/a.pdf" are seen
    // to be the same file. Otherwise the second PDF would replace the first.
    if (!options.diagram.pdf.isEmpty() && !options.evaluationPdf.isEmpty() &&
        QFileInfo(options.diagram.pdf).absoluteFilePath() ==
            QFileInfo(options.evaluationPdf).absoluteFilePath()) {
      err << name << ": --diagram and --evaluation name the same file\n";
      return 2;
    }
    for (const QString& pdf : {options.diagram.pdf, options.evaluationPdf}) {
      if (!pdf.isEmpty() && RefusedAsOwnFile(files.first(), pdf, name, err)) return 2;
    }
    if (parser.isSet(pages)) {
      const QStringList range = parser.value(pages).split(QLatin1Char('-'));
      bool ok1 = false;
      // A single number needs no second one, so `ok2` starts out true for it: "3" gives pages 3 to
      // 3 and "2-5" gives 2 to 5. "4-" and "-3" fail because an empty part is no number, and "5-2"
      // because the order is wrong. Without the option the defaults stand for all pages.
      bool ok2 = range.size() == 1;
      options.diagram.firstPage = range.value(0).toInt(&ok1);
      options.diagram.lastPage =
          range.size() == 1 ? options.diagram.firstPage : range.value(1).toInt(&ok2);
      if (range.size() > 2 || !ok1 || !ok2 || options.diagram.firstPage < 1 ||
          options.diagram.lastPage < options.diagram.firstPage) {
        err << name << ": --pages takes A-B, 1 <= A <= B\n";
        return 2;
      }
    }
    if (parser.isSet(scale)) {
      bool ok = false;
      const int n = parser.value(scale).toInt(&ok);
      if (!ok || !IsValidLengthScale(n)) {
        err << name << ": --scale takes 100, 200, 400, 1000, 2000 or 5000\n";
        return 2;
      }
      options.scale = n;
    }
    if (parser.isSet(strips)) {
      const QString v = parser.value(strips);
      // Compared as text, so that toInt further down can only give 2 or 3.
      if (v != QLatin1String("2") && v != QLatin1String("3")) {
        err << name << ": --strips takes 2 or 3\n";
        return 2;
      }
    }
    // As the desktop program does: lang.txt of the working directory when there is one.
    std::string failure;
    if (parser.isSet(language)) {
      // A table asked for by name must load, or the run ends. For lang.txt below, a false result
      // with no reason given passes silently, and one with a reason gives a warning only; in both
      // cases the labels stay German.
      if (!options.diagram.language.Load(SystemPath(parser.value(language)), &failure)) {
        err << name << ": --language " << PathText(parser.value(language)) << ": cannot be read"
            << (failure.empty() ? QString() : ": " + QString::fromStdString(failure)) << "\n";
        return 2;
      }
    } else if (!options.diagram.language.Load("lang.txt", &failure)) {
      if (!failure.empty())
        err << name << ": lang.txt: " << QString::fromStdString(failure)
            << "; die Beschriftungen bleiben deutsch\n";
    }
  }

  // The profile is read here, once, and never written; from a copy when Qt cannot name it.
  // A pipe or a device would be waited on for ever.
  if (parser.isSet(profileFile)) {
    if (const int special = SpecialFileError(SystemPath(parser.value(profileFile)))) {
      err << name << ": --profile " << PathText(parser.value(profileFile)) << ": "
          << QString::fromLocal8Bit(std::strerror(special)) << "\n";
      return 2;
    }
  }
  // Declared before the settings that may read from it, so it is destroyed after them;
  // QTemporaryFile removes its file when it goes.
  QTemporaryFile profileCopy;
  const SettingsProfile userProfile =
      parser.isSet(profileFile)
          ? SettingsProfile(std::make_unique<QSettings>(
                ReadableName(parser.value(profileFile), profileCopy), QSettings::IniFormat))
          : SettingsProfile();
  FahrtEinstellungen defaults;
  defaults.LoadProfile(userProfile);
  // Sections of a drive stored for the first time, proposed as the desktop program would.
  SectionDefaults sectionDefaults;
  sectionDefaults.LoadProfile(userProfile);
  MemoryProfile snapshot;
  // -1000 stands for "not stored". The key is then left out of the snapshot, so detection finds no
  // remembered mode instead of a wrong one.
  const int lastMode = userProfile.GetInt("Sonstiges", "LastTpEbene", -1000);
  // The threads get this snapshot and not the QSettings behind userProfile. Each document puts its
  // own OverlayProfile over it, so the mode remembered for one file does not influence another.
  if (lastMode != -1000) snapshot.SetInt("Sonstiges", "LastTpEbene", lastMode);
  // --strips exists only for print; asking the parser of evaluate about it warns.
  if (print)
    options.diagram.stripsPerPage = parser.isSet(strips)
                                        ? parser.value(strips).toInt()
                                        : userProfile.GetInt("Sonstiges", "DiagrammeProSeite", 3);

  // Sized before the threads start and not resized afterwards: each thread writes only the element
  // of the file it took, so no lock is needed.
  std::vector<Outcome> outcomes(static_cast<std::size_t>(files.size()));
  std::atomic<int> next{0};
  std::optional<TerminalProgress> progress(std::in_place, name, static_cast<int>(files.size()));
  auto work = [&] {
    // The atomic increment gives each index to exactly one thread. A thread that gets an index
    // past the end stops, so `next` may finish above the number of files.
    for (int i; (i = next++) < files.size();) {
      Outcome& outcome = outcomes[static_cast<std::size_t>(i)];
      // The memory a file needs is gone with its document; the other files go on.
      try {
        outcome = Evaluate(files[i], options, defaults, sectionDefaults, snapshot);
      } catch (const std::bad_alloc&) {
        // Status 2 with `opened` left false: the file counts as not opened, and only its message
        // is printed.
        outcome = {};
        outcome.status = 2;
        outcome.err = PathText(files[i]) + QStringLiteral(": ") + OutOfMemoryText() + "\n";
      }
      progress->Step();
    }
  };
  // print has no -j and uses one thread. For evaluate, `-j 8` with three files gives 3, while 0, a
  // negative number or text that is no number gives 1.
  const int threads = std::clamp(print ? 1 : parser.value(jobs).toInt(), 1,
                                 std::max(1, static_cast<int>(files.size())));
  std::vector<std::thread> pool;
  // Counts from 1 because this thread works as well: for three threads two are started, and with
  // one the pool stays empty.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  progress.reset();  // the line is cleared before the messages

  int status = 0;
  QJsonArray all;
  std::vector<const StationValues*> points;
  // A failed write outweighs a file not opened, which outweighs a stopped detection.
  const auto rank = [](int s) { return s >= 4 ? s : s == 2 ? 2 : s == 3 ? 1 : 0; };
  for (const Outcome& o : outcomes) {
    if (!o.err.isEmpty()) err << o.err;
    if (rank(o.status) > rank(status)) status = o.status;
    if (!o.opened) continue;
    if (options.json) {
      all.append(o.json);
      // Only addresses are collected, which holds because `outcomes` is not changed any more. They
      // are added in the same order as the objects in `all`, the order in which
      // WriteJsonWithPoints meets the marks.
      for (const StationValues& list : o.points) points.push_back(&list);
    } else {
      std::fwrite(o.out.constData(), 1, static_cast<std::size_t>(o.out.size()), stdout);
    }
  }
  err.flush();
  if (options.json) {
    // The form depends on the number of files given, not of those opened: two files always give an
    // array, even an empty one, and a single file gives a plain object. If that single file was
    // not opened, the document is null and nothing goes to stdout.
    const QJsonDocument document = files.size() > 1 ? QJsonDocument(all)
                                   : all.isEmpty()  ? QJsonDocument()
                                                    : QJsonDocument(all.first().toObject());
    if (!document.isNull()) {
      WriteJsonWithPoints(document.toJson(QJsonDocument::Indented), options.pointsMark, points);
    }
  }
  return status;
}

}  // namespace
}  // namespace rilvex

namespace rilvex {

int RunEvaluate(const QStringList& arguments) { return RunEvaluateOrPrint(arguments, false); }
int RunPrint(const QStringList& arguments) { return RunEvaluateOrPrint(arguments, true); }

// Defined outside the unnamed namespace, so other commands can use the same wording; here it fills
// the message of a file that ran out of memory.
QString OutOfMemoryText() { return QStringLiteral("nicht genug Arbeitsspeicher; abgebrochen"); }

}  // namespace rilvex
