// Hostile sizes: a drive of millions of points, 100,000 exceedances, a remark of
// 100,000 characters, 10,000 sections and 10,000 free texts (and 100,000 star texts, a
// damaged section text of 12,500 groups), and what a hand-edited edit state can hold:
// 80,000 sections on one start, 1,000,000 stored exceedances or excluded ranges, a
// header value of 100 MB, four comparison drives naming one file. Each case is opened
// as a document, its stored evaluation turned into the report program, its first
// diagram page and first evaluation page drawn (on a surface that draws nothing), every
// page of both printed (on the same surface), and detection run; every step is timed
// at the full size and at a tenth of it, so that a step that grows faster than the
// input shows in the ratio (about 10 for linear growth).
//
//   rilvex_hostile [FOLDER [CASE [SIZE]]]   the files go to FOLDER (default: the temp
//                                    folder); CASE runs that case alone, SIZE ("1/10" or
//                                    "full") at that size alone
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "SampleGenerator.h"
#include "document/RilvexDoc.h"
#include "evaluation/Detection.h"
#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"
#include "view/DiagramStrip.h"
#include "view/EvaluationPage.h"
#include "view/ViewState.h"

namespace {

using namespace rilvex;
namespace fs = std::filesystem;

class NullSurface : public DrawingSurface {
 public:
  void LineTo(Point p) override { MoveTo(p), ++calls; }
  void Polyline(std::span<const Point> points) override { calls += points.size(); }
  void Polygon(std::span<const Point> points) override { calls += points.size(); }
  void Rectangle(const Rect&) override { ++calls; }
  void TextOut(Point, std::string_view) override { ++calls; }
  void TextOutUtf8(Point, std::string_view) override { ++calls; }
  void DrawTextInRect(const Rect&, std::string_view, BoxLayout) override { ++calls; }
  Size TextExtent(std::string_view text) override {
    return {static_cast<int>(text.size()) * 200, 350};
  }
  std::size_t calls = 0;
};

// A drive of `points` points 1 dm apart with a spike every 2 m, as IMEXPORT001 text:
// detection finds an exceedance at nearly every spike.
std::string SpikedDrive(long long points) {
  std::string text = "IMEXPORT001 FELDTRENNER=;\r\nPruefer|Huber\r\n***\r\n";
  text.reserve(static_cast<std::size_t>(points) * 24);
  char line[64];
  for (long long i = 0; i < points; ++i) {
    const int value = i % 20 == 10 ? 900 : (i % 7) * 3;  // 0.01 mm
    std::snprintf(line, sizeof line, "%d.%02d;%lld.%04lld;3.5;\r\n", value / 100, value % 100,
                  i / 10000, i % 10000);
    text += line;
  }
  text += "***\r\n";
  return text;
}

struct Case {
  std::string name;
  std::string measurement;  // the file's bytes
  std::string zi4;          // its edit state, empty for a first opening
  // Further files beside it (comparison drives), by name; "FOLDER/" in the edit state
  // stands for their folder.
  std::vector<std::pair<std::string, std::string>> companions = {};
  // Off where detection's own result grows faster than the input (sections that
  // overlap each find the spikes they share).
  bool detect = true;
};

double Seconds(const std::function<void()>& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Figures {
  double open = 0, report = 0, diagram = 0, evaluation = 0, print = 0, detect = 0;
  int exceedances = 0, detected = 0, pages = 0;
};

// Appends, which keep GCC's -Wrestrict quiet where "+" chains do not.
template <typename... Parts>
std::string Cat(const Parts&... parts) {
  std::string out;
  (out.append(parts), ...);
  return out;
}

Figures Run(const fs::path& folder, const Case& c) {
  const fs::path path = folder / Cat("hostile-", c.name, ".exp");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << c.measurement;
  const fs::path zi4 = CRilvexDoc::EditStatePath(path);
  fs::remove(zi4);
  for (const auto& [name, bytes] : c.companions)
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
  if (!c.zi4.empty()) {
    std::string text = c.zi4;
    const std::string folderText = folder.string() + "/";
    for (std::size_t at; (at = text.find("FOLDER/")) != std::string::npos;)
      text.replace(at, 7, folderText);
    std::ofstream(zi4, std::ios::binary) << text;
  }

  Figures f;
  ScriptedPrompts prompts;
  const FahrtEinstellungen defaults;
  DocumentHost host{prompts, defaults, [](VorabanpassungenLogic& dialog) { return dialog.Ok(); }};
  CRilvexDoc doc;
  bool opened = false;
  f.open = Seconds([&] { opened = doc.Open(path, host); });
  if (!opened) {
    std::fprintf(stderr, "%s: not opened\n", c.name.c_str());
    std::exit(1);
  }
  f.exceedances = doc.Exceedances().Count();
  f.report = Seconds([&] { doc.RebuildReport(); });
  f.pages = doc.Report().PageCount();
  ApplicationContext app;
  ViewState view;
  NullSurface surface;
  f.diagram = Seconds([&] {
    view.SetZoomLevel(5);
    view.Layout(doc.Drive(), 400);
    view.SetCurrentPage(1);
    PrepareDiagramPage(doc, view, app, 1);
    DiagramRenderer renderer(view, app);
    renderer.DrawPage(surface, doc, 1, {0, 0});
  });
  f.evaluation = Seconds([&] {
    const EvaluationPageSource source = EvaluationSourceOf(doc, app);
    DrawEvaluationPage(surface, 1, doc.Report().PageCount(), {0, 0, 20000, -28800}, source);
  });
  f.print = Seconds([&] {
    DiagramRenderer renderer(view, app);
    for (int page = 1; page <= view.PageCount(); ++page) {
      view.SetCurrentPage(page);
      PrepareDiagramPage(doc, view, app, page);
      renderer.DrawPage(surface, doc, page, {0, 0});
    }
    const EvaluationPageSource source = EvaluationSourceOf(doc, app);
    for (int page = 1; page <= doc.Report().PageCount(); ++page)
      DrawEvaluationPage(surface, page, doc.Report().PageCount(), {0, 0, 20000, -28800}, source);
  });
  MemoryProfile profile;
  if (c.detect) f.detect = Seconds([&] {
    DetectAll(doc.EditState(), doc.Drive(), doc.Exceedances(), doc.Excluded(), profile, prompts,
              [](const DetectionChoice& initial) { return std::optional(initial); });
  });
  f.detected = doc.Exceedances().Count();
  doc.DiscardEdits();
  doc.Close(prompts);
  fs::remove(path);
  for (const auto& [name, bytes] : c.companions) fs::remove(folder / name);
  return f;
}

// A drive of `points` points 2 m apart, as IMEXPORT001 text.
std::string SparseDrive(long long points) {
  std::string text = "IMEXPORT001 FELDTRENNER=;\r\n***\r\n";
  text.reserve(static_cast<std::size_t>(points) * 24);
  char line[64];
  for (long long i = 0; i < points; ++i) {
    const long long station = i * 20;
    std::snprintf(line, sizeof line, "0.%02lld;%lld.%04lld;3.5;\r\n", i % 50, station / 10000,
                  station % 10000);
    text += line;
  }
  text += "***\r\n";
  return text;
}

// Exceedances stored in the edit state, one every 2 m.
std::string StoredExceedances(int n) {
  std::string value;
  for (int i = 0; i < n; ++i)
    value.append(Cat("[", std::to_string(i * 20 + 10), ";90;5;0;0;1;;4.5;;]"));
  return value;
}

std::vector<Case> Cases(int divisor) {
  std::vector<Case> out;
  const long long scale = divisor;  // 1: the full size, 10: a tenth
  {
    samplegen::SampleOptions options;
    options.points = 5'000'000 / scale;
    out.push_back({"points", samplegen::GenerateSample(options),
                   "ABSCHNITTE=[0|350|40|10|1.00|0.60|1||||]\r\n"});
  }
  {
    const int n = static_cast<int>(100'000 / scale);
    out.push_back({"exceedances", SpikedDrive(n * 20LL),
                   Cat("ABSCHNITTE=[0|350|40|10|1.00|0.60|1||||]\r\nUEBERSCHREITUNGSDATEN_1=",
                       StoredExceedances(n), "\r\n")});
  }
  {
    const std::size_t n = 100'000 / static_cast<std::size_t>(scale);
    std::string remark;
    for (std::size_t i = 0; remark.size() < n; ++i) remark += i % 50 == 49 ? "{{CRLF}}" : "x";
    out.push_back({"remark", SpikedDrive(20'000),
                   Cat("ABSCHNITTE=[0|350|40|10|1.00|0.60|1||||]\r\nUEBERSCHREITUNGSDATEN_1=",
                       StoredExceedances(10), "\r\nUEBERSCHREITUNGSDATEN_4=[10\xBF", remark,
                       "\xBF"
                       "1]\r\n")});
  }
  {
    const int n = static_cast<int>(10'000 / scale);
    std::string sections;
    for (int i = 0; i < n; ++i)
      sections.append(Cat("[", std::to_string(i * 100), "|350|", std::to_string(30 + i % 20),
                          "|10|1.00|0.60|", std::string(i % 5 == 4 ? "0" : "1"), "||||]"));
    out.push_back({"sections", SpikedDrive(n * 100LL), Cat("ABSCHNITTE=", sections, "\r\n")});
  }
  {
    const int n = static_cast<int>(10'000 / scale);
    std::string texts;
    for (int i = 0; i < n; ++i)
      texts.append(Cat(std::to_string(i * 10), "_Text ", std::to_string(i), "<1>_"));
    out.push_back({"freetexts", SpikedDrive(n * 10LL + 100),
                   Cat("ABSCHNITTE=[0|350|40|10|1.00|0.60|1||||]\r\nFREIETEXTE=", texts, "\r\n")});
  }
  {
    // Not among the sizes asked for, but hostile alike: a comment at every point with a
    // stored star text each, and a damaged section text whose groups all run to one "]".
    const int n = static_cast<int>(100'000 / scale);
    std::string drive = "IMEXPORT001 FELDTRENNER=;\r\n***\r\n";
    std::string stars;
    for (int i = 0; i < n; ++i) {
      drive.append(i % 20 == 10 ? "9.0;" : "0.0;").append(std::to_string(i / 10000)).append(".");
      drive.append(std::to_string(10000 + i % 10000).substr(1))
          .append(";3.5;K")
          .append(std::to_string(i))
          .append("\r\n");
      stars.append(std::to_string(i)).append("_Text<1>_");
    }
    drive.append("***\r\n");
    out.push_back({"startexts", drive,
                   Cat("ABSCHNITTE=[0|350|40|10|1.00|0.60|1||||]\r\nSTERNTEXTE=", stars, "\r\n")});
    std::string damaged;
    for (int k = 0; k < n / 8; ++k)
      damaged.append("[").append(std::to_string(k * 8)).append("|300|40|10|||1||||x");
    out.push_back({"damaged", SpikedDrive(n), Cat("ABSCHNITTE=", damaged, "]\r\n")});
  }
  {
    // A reversed drive whose sections all start at one station: a descending list keeps
    // its empty sections, and every exceedance lies in the last one.
    const int n = static_cast<int>(80'000 / scale);
    std::string sections;
    for (int i = 0; i < n; ++i) sections.append("[999999999|350|40|10|1.00|0.60|1||||]");
    out.push_back({"starts", SpikedDrive(n * 20LL),
                   Cat("BOOL_SPIEGELN=1\r\nABSCHNITTE=", sections,
                       "\r\nUEBERSCHREITUNGSDATEN_1=", StoredExceedances(n), "\r\n")});
  }
  {
    const int n = static_cast<int>(1'000'000 / scale);
    out.push_back({"exceed1m", SparseDrive(n),
                   Cat("ABSCHNITTE=[0|350|40|10|1.00|0.60|1||||]\r\nUEBERSCHREITUNGSDATEN_1=",
                       StoredExceedances(n), "\r\n")});
    std::string ranges;
    for (int i = 0; i < n; ++i) {
      if (i > 0) ranges += '_';
      ranges.append(Cat(std::to_string(i * 20 + 5), "_", std::to_string(i * 20 + 8), "_r"));
    }
    out.push_back({"ranges1m", SparseDrive(n),
                   Cat("ABSCHNITTE=[0|350|40|10|1.00|0.60|1||||]\r\nBEREICHOHNEERKENNUNGDATEN=",
                       ranges, "\r\n")});
  }
  {
    const std::size_t n = 100'000'000 / static_cast<std::size_t>(scale);
    out.push_back({"header", SparseDrive(10'000),
                   Cat("ABSCHNITTE=[0|350|40|10|1.00|0.60|1||||]\r\nKOPFDATEN=",
                       std::string(n, 'x'), "\r\n")});
  }
  {
    // 80,000 exceedances one every 2 m, for the evaluation's page count.
    const int n = static_cast<int>(80'000 / scale);
    out.push_back({"exceed80k", SpikedDrive(n * 20LL),
                   Cat("ABSCHNITTE=[0|350|40|10|1.00|0.60|1||||]\r\nUEBERSCHREITUNGSDATEN_1=",
                       StoredExceedances(n), "\r\n")});
  }
  {
    // 50,000 sections at random starts, each with its own limit.
    const int n = static_cast<int>(50'000 / scale);
    std::mt19937 random(7);
    std::string sections;
    for (int i = 0; i < n; ++i)
      sections.append(Cat("[", std::to_string(random() % (n * 100u)), "|350|",
                          std::to_string(30 + i % 20), "|10|1.00|0.60|1||||]"));
    out.push_back({"sections50k",
                   SpikedDrive(n * 100LL),
                   Cat("ABSCHNITTE=", sections, "\r\nUEBERSCHREITUNGSDATEN_1=",
                       StoredExceedances(n), "\r\n"),
                   {},
                   false});
  }
  {
    // 2,000,000 exceedances stored at one station.
    const int n = static_cast<int>(2'000'000 / scale);
    std::string value;
    value.reserve(static_cast<std::size_t>(n) * 22);
    for (int i = 0; i < n; ++i) value.append("[10;90;5;0;0;1;;4.5;;]");
    out.push_back({"onestation2m", SpikedDrive(20'000),
                   Cat("ABSCHNITTE=[0|350|40|10|1.00|0.60|1||||]\r\nUEBERSCHREITUNGSDATEN_1=",
                       value, "\r\n")});
  }
  {
    // 1,000,000 excluded ranges, each inside the one before.
    const int n = static_cast<int>(1'000'000 / scale);
    std::string ranges;
    for (int i = 0; i < n; ++i) {
      if (i > 0) ranges += '_';
      ranges.append(Cat(std::to_string(i), "_", std::to_string(4 * n - i), "_r"));
    }
    out.push_back({"nested1m", SparseDrive(n / 5 + 10),
                   Cat("ABSCHNITTE=[0|350|40|10|1.00|0.60|1||||]\r\nBEREICHOHNEERKENNUNGDATEN=",
                       ranges, "\r\nUEBERSCHREITUNGSDATEN_1=", StoredExceedances(n / 100),
                       "\r\n")});
  }
  {
    // 1,000,000 free texts at one station.
    const int n = static_cast<int>(1'000'000 / scale);
    std::string texts;
    for (int i = 0; i < n; ++i) texts.append(Cat("10_Text ", std::to_string(i), "<1>_"));
    out.push_back({"onestationtexts", SpikedDrive(20'000),
                   Cat("ABSCHNITTE=[0|350|40|10|1.00|0.60|1||||]\r\nFREIETEXTE=", texts, "\r\n")});
  }
  {
    // Four comparison drives naming one file of 2,000,000 points.
    const long long n = 2'000'000 / scale;
    std::string keys;
    for (const char* slot : {"1", "2", "3", "4"})
      keys.append(Cat("VGL_PATH_", slot, "=FOLDER/hostile-compared.exp\r\n"));
    out.push_back({"compare4",
                   SparseDrive(n),
                   Cat("ABSCHNITTE=[0|350|40|10|1.00|0.60|1||||]\r\n", keys),
                   {{"hostile-compared.exp", SparseDrive(n)}}});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  const std::string only = argc > 2 ? argv[2] : "";
  const std::string size = argc > 3 ? argv[3] : "";  // "1/10" or "full": that size alone
  std::printf("%-15s %5s %8s %8s %8s %8s %8s %8s %9s %9s %7s\n", "case", "size", "open s",
              "report s", "diagr. s", "eval. s", "print s", "detect s", "stored", "detected",
              "ev. pp");
  for (const long long divisor : {10LL, 1LL}) {
    for (const Case& c : Cases(static_cast<int>(divisor))) {
      if (!only.empty() && c.name != only) continue;
      if (!size.empty() && size != (divisor == 1 ? "full" : "1/10")) continue;
      const Figures f = Run(folder, c);
      std::printf("%-15s %5s %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %9d %9d %7d\n", c.name.c_str(),
                  divisor == 1 ? "full" : "1/10", f.open, f.report, f.diagram, f.evaluation,
                  f.print, f.detect, f.exceedances, f.detected, f.pages);
      std::fflush(stdout);
    }
  }
  return 0;
}
