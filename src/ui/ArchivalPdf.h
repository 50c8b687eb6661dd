// The choice of PDF/A-1b when the print dialog writes a PDF: a tab of the print dialog
// with one check box, and what it sets on the printer.
#pragma once

#include <QString>

class QCheckBox;
class QPrinter;
class QWidget;

namespace rilvex {

class ArchivalPdfTab {
 public:
  // The box starts as the printer's last job left it.
  ArchivalPdfTab(const QPrinter& printer, QWidget* parent);
  QWidget* Widget() const { return widget_; }
  bool Chosen() const;

 private:
  QWidget* widget_;
  QCheckBox* box_;
};

// PDF/A-1b with the document's file name as title and the program and its version as
// creator, as the XMP metadata carries them; off gives the plain PDF of before. Only a
// PDF output is affected.
void SetArchivalPdf(QPrinter& printer, bool on, const QString& title, const QString& version);

}  // namespace rilvex
