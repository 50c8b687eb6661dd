/*
 * Keeps only a weak reference to the document and joins its lines into one string when the view is
 * visible. Hiding drops that string and resets filled_, so the next show builds it again from the
 * document as it then stands.
 */
#include "FileViewer.h"

#include "DiagramView.h"
#include "qt/QtText.h"
#include "text/Escapes.h"

namespace rilvex {

FileTextView::FileTextView(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setUndoRedoEnabled(false);
  setAccessibleName(QStringLiteral("Dateiinhalt"));
}

void FileTextView::Show(std::shared_ptr<DocumentHolder> document) {
  document_ = std::move(document);
  filled_ = false;
  if (isVisible()) {
    Fill();
  } else {
    clear();
  }
}

void FileTextView::Fill() {
  if (filled_) return;
  filled_ = true;
  const auto document = document_.lock();
  if (!document) {
    setPlainText(QStringLiteral("keine Datei geladen"));
    return;
  }
  const auto& lines = document->Doc().Drive().FileLines();
  QString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += ToQString(RepairUtf8Umlauts(lines[i]));
    text += QLatin1Char('\n');
  }
  // Each line got a newline after it; without this cut the sheet would end in an extra empty line.
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  setPlainText(text);
}

void FileTextView::showEvent(QShowEvent* event) {
  Fill();
  QPlainTextEdit::showEvent(event);
}

void FileTextView::hideEvent(QHideEvent* event) {
  QPlainTextEdit::hideEvent(event);
  // A hidden viewer keeps no text for screen readers to walk.
  if (!isVisible()) {
    clear();
    filled_ = false;
  }
}

}  // namespace rilvex
