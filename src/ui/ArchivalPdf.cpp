/*
 * Offers PDF/A-1b as a check box and carries the choice over to a QPrinter. The tab only reads the
 * printer, when it is built; the caller has to ask Chosen and pass the answer to SetArchivalPdf.
 */
#include "ArchivalPdf.h"

#include <QCheckBox>
#include <QLabel>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWidget>

namespace rilvex {

// box_ is created inside widget_, which works because widget_ is declared first.
ArchivalPdfTab::ArchivalPdfTab(const QPrinter& printer, QWidget* parent)
    : widget_(new QWidget(parent)),
      box_(new QCheckBox(QStringLiteral("PDF/A-1b für die Archivierung"), widget_)) {
  widget_->setWindowTitle(QStringLiteral("PDF"));
  box_->setChecked(printer.pdfVersion() == QPagedPaintDevice::PdfVersion_A1b);
  auto* note = new QLabel(QStringLiteral("Gilt bei der Ausgabe in eine PDF-Datei: Schriften "
                                         "eingebettet, Titel und Programmversion in den "
                                         "Metadaten."),
                          widget_);
  note->setWordWrap(true);
  auto* layout = new QVBoxLayout(widget_);
  layout->addWidget(box_);
  layout->addWidget(note);
  layout->addStretch();
}

bool ArchivalPdfTab::Chosen() const { return box_->isChecked(); }

void SetArchivalPdf(QPrinter& printer, bool on, const QString& title, const QString& version) {
  // Each setting is written in both cases, so switching off also clears title and creator left by
  // an earlier job.
  printer.setPdfVersion(on ? QPagedPaintDevice::PdfVersion_A1b : QPagedPaintDevice::PdfVersion_1_4);
  printer.setDocName(on ? title : QString());
  printer.setCreator(on ? QStringLiteral("Rilvex ") + version : QString());
}

}  // namespace rilvex
