// The printed pages of an opened document as A4 sheets in a PDF, and as PNG images
// beside it when asked: the diagram pages landscape, the evaluation pages portrait.
#pragma once

#include <QString>
#include <climits>

#include "document/RilvexDoc.h"
#include "platform/Prompts.h"
#include "settings/LanguageTable.h"

namespace rilvex {

struct DiagramOutput {
  QString pdf;
  int firstPage = 1;
  int lastPage = INT_MAX;
  QString pngDir;  // empty: no images
  int stripsPerPage = 3;
  LanguageTable language;  // of the printed labels
  bool pdfa = false;  // PDF/A-1b for archiving
};

// The number of pages written, or -1 with the reason in `error`. A drive whose layout
// ends at the page ceiling is told of through `prompts`.
int WriteDiagramPages(CRilvexDoc& doc, const DiagramOutput& output, Prompts& prompts,
                      QString& error);

// Every page of the document's report program; the images are "evaluation-NNN.png".
int WriteEvaluationPages(CRilvexDoc& doc, const QString& pdf, const QString& pngDir,
                         QString& error, bool pdfa = false);

}  // namespace rilvex
