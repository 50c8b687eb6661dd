// No text of a printed page may be printed over another, nor a section mark over a text:
// the diagram sheets and the evaluation pages of generated drives with long texts, speeds,
// many limits, both directions and section marks at exceedances, measured by the recording
// surface's fixed metrics.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "SampleGenerator.h"
#include "document/RilvexDoc.h"
#include "evaluation/Abschnitte.h"
#include "evaluation/Detection.h"
#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"
#include "support/RecordingSurface.h"
#include "support/TempFolder.h"
#include "text/Cp1252.h"
#include "view/PrintedSheet.h"
#include "view/StripPieces.h"

namespace rilvex {
namespace {

using namespace literals;

constexpr int kSlack = 60;  // 0.6 mm

struct Drive {
  const char* name;
  samplegen::SampleOptions options;
  int sectionMetres;  // a new section (and limit) this often
  bool longTexts;
  bool boundaryAtExceedance = false;  // sections also start at exceedances
};

class PageOverlap : public testing::TempFolderTest {
 protected:
  // The overlaps on the first `pages` diagram sheets and on every evaluation page.
  std::vector<std::string> Overlaps(const Drive& drive, int pages) {
    const auto path = dir_ / drive.name;
    std::ofstream(path, std::ios::binary) << samplegen::GenerateSample(drive.options);
    CRilvexDoc doc;
    DocumentHost host{prompts_, defaults_, [](VorabanpassungenLogic& d) { return d.Ok(); }};
    EXPECT_TRUE(doc.Open(path, host));
    CBearbeitungsstand& state = doc.EditState();
    const int first = std::min(doc.Drive().StationAt(0),
                               doc.Drive().StationAt(doc.Drive().DisplayedCount() - 1));
    const int last = std::max(doc.Drive().StationAt(0),
                              doc.Drive().StationAt(doc.Drive().DisplayedCount() - 1));
    std::vector<int> starts;
    for (int s = first; s < last; s += drive.sectionMetres * 10) starts.push_back(s);
    const auto setSections = [&] {
      std::string sections;
      int limit = 0;
      for (const int s : starts) {
        sections.append(1, '[')
            .append(std::to_string(s))
            .append("|350|")
            .append(std::to_string(limit == 0 ? 40 : limit == 1 ? 25 : 60))
            .append("|1,5|12,5||1||||]");
        limit = (limit + 1) % 3;
      }
      SetSections(state, sections, doc.Drive());
    };
    setSections();
    if (drive.longTexts) {
      std::string header = "Datum: 14.05.2024 09:37";
      header += "\xBF" "Fahrstreifen Richtung: " + std::string(73, 'R');
      header += "\xBF" "Auftraggeber: Landesbetrieb Stra\xDF" "enbau Nordrhein-Westfalen, Niederlassung";
      header += "\xBF" "Pr\xFC" "fer: Dipl.-Ing. Katharina von Hohenstein-Waldburg";
      header += "\xBF" "Messlinie-Nr.: 1";
      header += "\xBF" "Projekt-Nr.: 2024-0815-4711-0042-BAB-A45-Talbr\xFC" "cke";
      state.SetHeaderData(header);
      for (int line = 1; line <= 3; ++line)
        state.SetHeading(line, std::string(90, static_cast<char>('A' + line)));
      std::array<std::string, kHeaderFooterFields> fields;
      for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = "Ein sehr langer Text im Feld " + std::to_string(i) + " " + std::string(80, 'x');
      state.SetHeaderFooterFields(fields);
    }
    MemoryProfile profile;
    EXPECT_TRUE(DetectAll(state, doc.Drive(), doc.Exceedances(), doc.Excluded(), profile, prompts_,
                          [](const DetectionChoice& c) { return std::optional(c); }));
    if (drive.boundaryAtExceedance) {
      // Set after the detection, so that each exceedance stays where it was found; only
      // where the marks stay as far apart as the drive's own, whose labels do not meet.
      std::size_t added = 0;
      for (int i = 0; i < doc.Exceedances().Count(); ++i) {
        const int at = doc.Exceedances().At(i).station;
        if (std::all_of(starts.begin(), starts.end(),
                        [&](int s) { return std::abs(s - at) >= 250; })) {
          starts.push_back(at);
          ++added;
        }
      }
      EXPECT_GE(added, 2u);
      std::sort(starts.begin(), starts.end());
      setSections();
    }
    doc.RebuildReport();

    std::vector<std::string> found;
    ApplicationContext app;
    ViewState view;
    view.SetZoomLevel(5);
    DiagramRenderer renderer(view, app);
    for (const bool evaluation : {false, true}) {
      view.SetEvaluationPrintMode(evaluation);
      view.Layout(doc.Drive(), DrawnLengthScale(state));
      const int count = evaluation ? doc.Report().PageCount() : std::min(pages, view.PageCount());
      PrintJob job;
      job.Prepare(count, 1, evaluation);
      job.Begin(count, app.printJobRunning);
      // A4 less the sixth of an inch a laser printer cannot reach.
      const Rect printable = evaluation ? Rect{0, 0, 20153, -28853} : Rect{0, 0, 28853, -20153};
      for (int page = 1; page <= count; ++page) {
        job.SetCurrentPage(page);
        PreparePrintedSheet(doc, view, app, job);
        testing::RecordingSurface surface;
        const PrintedSheetContext context{doc, view, renderer, app, job, "21.12.2026"};
        DrawPrintedSheet(surface, context, printable);
        // Cells of lines set close touch a little without their letters meeting.
        std::vector<testing::PlacedText> texts = testing::PlacedTexts(surface);
        // The bar over the "v" of "Mittlere Geschw. v" stands on its letter on purpose.
        std::erase_if(texts, [](const testing::PlacedText& t) { return t.text == "\xAF"; });
        std::vector<std::string> pairs = testing::OverlappingTexts(texts, kSlack);
        // Nor may a section mark's bar or caps run through a text; the strip's text boxes
        // stand on white over the marks.
        std::vector<testing::PlacedText> unboxed = texts;
        std::erase_if(unboxed, [](const testing::PlacedText& t) { return t.inRect; });
        for (std::string& pair : testing::LinesOverTexts(
                 testing::PlacedLines(surface, kBoundaryColour), unboxed, kSlack))
          pairs.push_back(std::move(pair));
        for (const std::string& pair : pairs)
          found.push_back((evaluation ? "evaluation page " : "diagram page ") +
                          std::to_string(page) + ": " + pair);
      }
      job.End(app.printJobRunning);
    }
    return found;
  }

  ScriptedPrompts prompts_;
  FahrtEinstellungen defaults_;
};

TEST_F(PageOverlap, NoTextOverAnother) {
  using samplegen::Layout;
  const Drive drives[] = {
      {"lang.pbs", {.layout = Layout::PM01BS02, .points = 30000, .seed = 3, .cleanDoubles = true},
       50, true},
      {"abwaerts.pbs",
       {.layout = Layout::PM01BS02, .points = 6000, .seed = 4, .descending = true,
        .cleanDoubles = true},
       40, false},
      {"tempo.csv", {.layout = Layout::DatumColumns, .points = 6000, .seed = 5}, 25, true},
      {"tempo-abwaerts.csv",
       {.layout = Layout::DatumColumns, .points = 6000, .seed = 6, .descending = true}, 30, false},
      {"grenzwert.pgw", {.layout = Layout::GrenzwertList, .points = 3000, .seed = 7}, 20, true},
      {"grenze-an-ueberschreitung.csv",
       {.layout = Layout::DatumColumns, .points = 6000, .seed = 5}, 60, false, true},
  };
  for (const Drive& drive : drives) {
    SCOPED_TRACE(drive.name);
    const std::vector<std::string> found = Overlaps(drive, 3);
    std::string shown;
    for (std::size_t i = 0; i < found.size() && i < 40; ++i) shown += found[i] + "\n";
    EXPECT_TRUE(found.empty()) << found.size() << " overlaps, the first:\n" << shown;
  }
}

}  // namespace
}  // namespace rilvex
