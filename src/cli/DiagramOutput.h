// The diagram pages of an opened document as landscape A4 sheets in a PDF, and as PNG
// images beside it when asked.
#pragma once

#include <QString>
#include <climits>
#include <optional>

#include "document/RilvexDoc.h"

namespace rilvex {

struct DiagramOutput {
  QString pdf;
  int firstPage = 1;
  int lastPage = INT_MAX;
  QString pngDir;  // empty: no images
  int stripsPerPage = 3;
};

// The number of pages written, or -1 with the reason in `error`.
int WriteDiagramPages(CRilvexDoc& doc, const DiagramOutput& output, QString& error);

}  // namespace rilvex
