// The entry point of the pages library.
#include "PagesLibrary.h"

#include <QGuiApplication>

namespace rilvex {

namespace {

QCoreApplication* CreateApplication(int& argc, char** argv) {
  return new QGuiApplication(argc, argv);
}

int DiagramPages(CRilvexDoc& doc, const DiagramOutput& output, Prompts& prompts,
                 QString& error) {
  return WriteDiagramPages(doc, output, prompts, error);
}

int EvaluationPages(CRilvexDoc& doc, const QString& pdf, const QString& pngDir,
                    QString& error, bool pdfa) {
  return WriteEvaluationPages(doc, pdf, pngDir, error, pdfa);
}

constexpr PagesLibrary kLibrary = {CreateApplication, DiagramPages, EvaluationPages};

}  // namespace

}  // namespace rilvex

#ifdef RILVEX_PAGES_LINKED
extern "C" const rilvex::PagesLibrary* RilvexPagesLibrary() {
#else
extern "C" __attribute__((visibility("default"))) const rilvex::PagesLibrary*
RilvexPagesLibrary() {
#endif
  return &rilvex::kLibrary;
}
