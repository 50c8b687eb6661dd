// One screen page of a generated 1,000,000-point drive at 1 : 5000 (three strips of
// 1250 m) drawn into a 1920x1080 image, as a repaint of the diagram view does.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>

#include "SampleGenerator.h"
#include "platform/ScriptedPrompts.h"
#include "qt/QPainterSurface.h"
#include "view/DiagramStrip.h"

namespace {

// The function statics give the application, argc and argv the lifetime of the process.
// QGuiApplication keeps a reference to argc and uses argv as long as it exists, so none of them
// may be a local.
QGuiApplication& Application() {
  static int argc = 1;
  static char name[] = "rilvex_bench";
  static char* argv[] = {name, nullptr};
  // The platform plugin is chosen when the application is constructed, so the variable must be set
  // before that. A value from the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
  return app;
}

void BM_ScreenPage(benchmark::State& state) {
  Application();
  const auto file = std::filesystem::temp_directory_path() / "rilvex-bench-diagram.txt";
  rilvex::samplegen::SampleOptions options;
  options.points = 1'000'000;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadFromFile reads it.
  std::ofstream(file, std::ios::binary) << rilvex::samplegen::GenerateSample(options);
  rilvex::CRilvexDoc doc;
  rilvex::ScriptedPrompts prompts;
  doc.Drive().LoadFromFile(file, prompts);
  doc.EditState().SetLengthScale(5000);
  rilvex::ViewState view;
  rilvex::ApplicationContext app;
  rilvex::DiagramRenderer renderer(view, app);
  QImage image(1920, 1080, QImage::Format_RGB32);
  for (auto _ : state) {
    view.Layout(doc.Drive(), 5000);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    rilvex::QPainterSurface surface(painter, 96, 96);
    surface.SetWindowOrigin({0, 500});
    rilvex::PrepareDiagramPage(doc, view, app, 1);
    renderer.DrawPage(surface, doc, 1, {0, 0});
    // Ends painting on the image before its pixels are read, so the drawing belongs to the timed
    // iteration.
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_ScreenPage)->Unit(benchmark::kMillisecond);

}  // namespace
