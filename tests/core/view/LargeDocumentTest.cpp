// A document far larger than usual in every list at once: thousands of exceedances,
// sections and free texts and a remark of 100,000 characters. It must open with all of
// them, evaluate, draw its first pages and come back whole after closing. (The times
// of the full hostile sizes are measured by bench/hostile-sizes.sh.)
#include <gtest/gtest.h>

#include "document/RilvexDoc.h"
#include "editstate/EditStateValues.h"
#include "evaluation/Detection.h"
#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"
#include "support/RecordingSurface.h"
#include "support/TempFolder.h"
#include "view/DiagramStrip.h"
#include "view/EvaluationPage.h"
#include "view/ViewState.h"

namespace rilvex {
namespace {

constexpr int kPoints = 40'000;  // 4 km, a spike every 2 m
constexpr int kExceedances = 2'000;
constexpr int kSections = 400;
constexpr int kFreeTexts = 2'000;
constexpr std::size_t kRemarkLength = 100'000;

// Builds the drive as text, one line per decimetre with a value, the station in kilometres and a
// constant 3.5. Point 12330 gives "9.0;1.2330;3.5;": 12330 % 20 is 10, so it is a spike, and there
// are 40,000 / 20 = 2,000 of these.
std::string Drive() {
  std::string text = "IMEXPORT001 FELDTRENNER=;\r\n***\r\n";
  for (int i = 0; i < kPoints; ++i) {
    text.append(i % 20 == 10 ? "9.0;" : "0.0;");
    text.append(std::to_string(i / 10000)).append(".");
    // Adding 10000 and dropping the leading 1 keeps the zeros after the point: 10 becomes "10010",
    // then "0010". Without them the station 0.0010 km would read as 0.10 km.
    const std::string dm = std::to_string(10000 + i % 10000);
    text.append(dm.substr(1)).append(";3.5;\r\n");
  }
  text.append("***\r\n");
  return text;
}

// Builds the edit state to fit Drive(): sections start every 40,000 / 400 = 100 dm, from 0 to
// 39,900, and the exceedances sit on the spikes at 10, 30 and so on up to 39,990.
std::string EditState(const std::string& remark) {
  std::string sections;
  for (int k = 0; k < kSections; ++k)
    sections.append("[")
        .append(std::to_string(k * (kPoints / kSections)))
        .append("|350|40|10|1.00|0.60|1||||]");
  std::string exceedances;
  for (int i = 0; i < kExceedances; ++i)
    exceedances.append("[").append(std::to_string(i * 20 + 10)).append(";90;5;0;0;1;;4.5;;]");
  std::string texts;
  for (int i = 0; i < kFreeTexts; ++i)
    texts.append(std::to_string(i * 20)).append("_Text ").append(std::to_string(i)).append("<1>_");
  std::string zi4 = "MANUVONBIS=0;" + std::to_string(kPoints) + "\r\n";
  zi4.append("ABSCHNITTE=").append(sections).append("\r\n");
  zi4.append("UEBERSCHREITUNGSDATEN_1=").append(exceedances).append("\r\n");
  // The remark goes to the exceedance at station 10. The closing literal is split after \xBF
  // because a hex escape swallows the hex digits that follow it; "\xBF1" would be a single escape
  // too large for a char.
  zi4.append("UEBERSCHREITUNGSDATEN_4=[10\xBF")
      .append(remark)
      .append(
          "\xBF"
          "1]\r\n");
  zi4.append("FREIETEXTE=").append(texts).append("\r\n");
  return zi4;
}

class LargeDocument : public testing::TempFolderTest {
 protected:
  // Both files must be on disk before this runs. The dialog of preliminary adjustments is answered
  // with its own Ok(), as if the user had accepted it unchanged.
  bool Open(CRilvexDoc& doc) {
    DocumentHost host{prompts_, defaults_, [](VorabanpassungenLogic& d) { return d.Ok(); }};
    return doc.Open(dir_ / "fahrt.exp", host);
  }
  ScriptedPrompts prompts_;
  FahrtEinstellungen defaults_;
};

TEST_F(LargeDocument, OpensEvaluatesDrawsAndComesBack) {
  // Each block of 500 characters opens with the 8 of the line break token, followed by 492 x, so
  // the length ends at exactly 100,000 and no token is cut.
  std::string remark;
  while (remark.size() < kRemarkLength) remark.append(remark.size() % 500 ? "x" : "{{CRLF}}");
  // The streams are temporaries, closed at the end of their statements, so the files are complete
  // before the document opens them.
  std::ofstream(dir_ / "fahrt.exp", std::ios::binary) << Drive();
  std::ofstream(dir_ / "fahrt.exp.zi4", std::ios::binary) << EditState(remark);
  {
    CRilvexDoc doc;
    ASSERT_TRUE(Open(doc));
    EXPECT_EQ(doc.Drive().DisplayedCount(), kPoints);
    EXPECT_EQ(doc.Exceedances().Count(), kExceedances);
    EXPECT_EQ(doc.FreeTexts().size(), static_cast<std::size_t>(kFreeTexts));
    EXPECT_EQ(SectionCount(doc.EditState()), kSections);
    // Read back as remark "¿" flag, the stored group's two fields.
    const std::string entry = remark +
                              "\xBF"
                              "1";
    EXPECT_EQ(doc.Exceedances().Remark(10).size(), entry.size());
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts of 100,000 characters
    // on a failure.
    EXPECT_TRUE(doc.Exceedances().Remark(10) == entry);

    doc.RebuildReport();
    EXPECT_GE(doc.Report().PageCount(), kSections);
    ApplicationContext app;
    ViewState view;
    view.SetZoomLevel(5);
    view.Layout(doc.Drive(), 400);
    view.SetCurrentPage(1);
    testing::RecordingSurface surface;
    PrepareDiagramPage(doc, view, app, 1);
    DiagramRenderer(view, app).DrawPage(surface, doc, 1, {0, 0});
    EXPECT_FALSE(surface.CallsOf("Polyline").empty());
    surface.Clear();
    DrawEvaluationPage(surface, 1, doc.Report().PageCount(), {0, 0, 20000, -28800},
                       EvaluationSourceOf(doc, app));
    EXPECT_FALSE(surface.Calls().empty());

    // Detection afresh: a spike every 2 m, one exceedance each.
    MemoryProfile profile;
    ASSERT_TRUE(DetectAll(doc.EditState(), doc.Drive(), doc.Exceedances(), doc.Excluded(), profile,
                          prompts_, [](const DetectionChoice& c) { return std::optional(c); }));
    EXPECT_EQ(doc.Exceedances().Count(), kPoints / 20);
    doc.Close(prompts_);
  }
  // A second document has to find everything on disk. The remark at station 10 must have outlived
  // the new detection as well as the closing.
  CRilvexDoc again;
  ASSERT_TRUE(Open(again));
  EXPECT_EQ(again.Exceedances().Count(), kPoints / 20);
  EXPECT_EQ(again.FreeTexts().size(), static_cast<std::size_t>(kFreeTexts));
  EXPECT_EQ(SectionCount(again.EditState()), kSections);
  EXPECT_TRUE(again.Exceedances().Remark(10) == remark +
                                                    "\xBF"
                                                    "1");
}

}  // namespace
}  // namespace rilvex
