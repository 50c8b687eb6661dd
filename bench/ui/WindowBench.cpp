// The desktop program's window on a generated 1,000,000-point drive: opening it
// (including the first page drawn) against importing the file alone, and paging forward
// at 1 : 5000 with each page drawn, in a 1920x1080 window offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <fstream>

#include "DiagramView.h"
#include "MainFrame.h"
#include "SampleGenerator.h"
#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"

namespace {

// Prepares the file on the first call and afterwards returns the same path. The document is
// opened, set to 1 : 5000 and closed here, before any window sees the file.
const std::filesystem::path& SampleFile() {
  static const std::filesystem::path path = [] {
    const auto file = std::filesystem::temp_directory_path() / "rilvex-bench-window.csv";
    rilvex::samplegen::SampleOptions options;
    options.layout = rilvex::samplegen::Layout::DatumColumns;
    options.points = 1'000'000;
    options.seed = 7;
    std::ofstream(file, std::ios::binary) << rilvex::samplegen::GenerateSample(options);
    // Opened once already, so the window asks nothing at the first opening.
    rilvex::CRilvexDoc doc;
    rilvex::ScriptedPrompts prompts;
    const rilvex::FahrtEinstellungen defaults;
    rilvex::DocumentHost host{prompts, defaults,
                              [](rilvex::VorabanpassungenLogic& dialog) { return dialog.Ok(); }};
    doc.Open(file, host);
    doc.EditState().SetLengthScale(5000);
    doc.Close(prompts);
    return file;
  }();
  return path;
}

// The order of the members matters: the frame is constructed with references to app and profile,
// so they must come before it, and it is destroyed before them.
struct Window {
  rilvex::ApplicationContext app;
  rilvex::MemoryProfile profile;
  rilvex::CMainFrame frame{app, profile};
  Window() {
    frame.resize(1920, 1080);
    frame.show();
  }
  void CloseAll() {
    frame.MdiArea()->closeAllSubWindows();
    // Handles the events that closing has queued, so they do not run inside a later timed stretch.
    QApplication::processEvents();
  }
};

void BM_WindowImportAlone(benchmark::State& state) {
  // Called for its side effect: the file is generated before the loop and not in the first timed
  // iteration.
  SampleFile();
  for (auto _ : state) {
    rilvex::CMessFahrtDaten drive;
    rilvex::ScriptedPrompts prompts;
    drive.LoadFromFile(SampleFile(), prompts);
    benchmark::DoNotOptimize(drive.DisplayedCount());
  }
}
BENCHMARK(BM_WindowImportAlone)->Unit(benchmark::kMillisecond);

void BM_WindowOpenAndFirstPage(benchmark::State& state) {
  Window window;
  const QString path = QString::fromStdString(SampleFile().string());
  for (auto _ : state) {
    rilvex::CRilvexView* view = window.frame.OpenDocument(path);
    if (!view) {
      state.SkipWithError("not opened");
      break;
    }
    // repaint() draws before it returns, whereas update() would only queue the drawing and leave
    // the first page out of the measured time.
    view->viewport()->repaint();
    // Closing the document is not part of opening it, but must happen in each iteration so that
    // windows do not pile up.
    state.PauseTiming();
    window.CloseAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowOpenAndFirstPage)->Unit(benchmark::kMillisecond);

void BM_WindowPageForward(benchmark::State& state) {
  Window window;
  rilvex::CRilvexView* view =
      window.frame.OpenDocument(QString::fromStdString(SampleFile().string()));
  if (!view) {
    state.SkipWithError("not opened");
    return;
  }
  view->SetLengthScale(5000);
  // Draws once at the new scale before the loop, so the timed iterations contain only paging.
  view->viewport()->repaint();
  for (auto _ : state) {
    // The library decides how many iterations run, which may exceed the number of pages. On the
    // last page the position goes back to 0, so that PageForward has pages ahead of it again.
    if (view->State().CurrentPage() == view->State().PageCount()) view->State().SetCurrentPage(0);
    view->PageForward();
    view->viewport()->repaint();
  }
  state.counters["pages"] = view->State().PageCount();
}
BENCHMARK(BM_WindowPageForward)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out instead of using BENCHMARK_MAIN, because a QApplication must exist before the first
// widget is created and until the last one is gone.
int main(int argc, char** argv) {
  // Has to precede the QApplication, which picks its platform plugin during construction.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(SampleFile());
  // The edit state lies beside the drive under the drive's full name plus ".zi4". Removing a file
  // that does not exist is no error.
  std::filesystem::remove(SampleFile().string() + ".zi4");
  return 0;
}
