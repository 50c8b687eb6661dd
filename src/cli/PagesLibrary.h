// What only `print` needs lives in a library of its own, loaded when print runs: Qt Gui
// and the fonts it binds cost every other command most of its start-up time.
#pragma once

#include <QString>

#include "PageOutput.h"

class QCoreApplication;

namespace rilvex {

struct PagesLibrary {
  // A QGuiApplication: printing needs fonts.
  QCoreApplication* (*createApplication)(int& argc, char** argv);
  int (*writeDiagramPages)(CRilvexDoc& doc, const DiagramOutput& output, Prompts& prompts,
                           QString& error);
  int (*writeEvaluationPages)(CRilvexDoc& doc, const QString& pdf, const QString& pngDir,
                              QString& error, bool pdfa);
};

// The library's one entry point.
#define RILVEX_PAGES_ENTRY "RilvexPagesLibrary"
extern "C" const PagesLibrary* RilvexPagesLibrary();

// Loads the library from its place beside the program (build tree and installed tree
// alike: ../lib/rilvex from the program's folder); null with the reason in `error`.
const PagesLibrary* LoadPagesLibrary(QString& error);

}  // namespace rilvex
