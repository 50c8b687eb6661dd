// The print dialog's PDF/A choice: what it sets on the printer reaches the PDF, and
// taking it away again gives the plain PDF.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "ArchivalPdf.h"

namespace rilvex {
namespace {

QByteArray PrintOnePage(QPrinter& printer, const QString& path) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  QPainter painter(&printer);
  painter.drawText(100, 100, QStringLiteral("Übertrag p²"));
  painter.end();
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ArchivalPdf, ChoiceReachesThePdfAndCanBeTakenBack) {
  QTemporaryDir dir;
  QPrinter printer;
  {
    const ArchivalPdfTab tab(printer, nullptr);
    EXPECT_FALSE(tab.Chosen());  // a new printer writes plain PDF
    EXPECT_EQ(tab.Widget()->windowTitle(), QStringLiteral("PDF"));
    delete tab.Widget();
  }
  SetArchivalPdf(printer, true, QStringLiteral("A7 Süd.csv"), QStringLiteral("4.5.51.0"));
  const QByteArray archival = PrintOnePage(printer, dir.filePath(QStringLiteral("a.pdf")));
  EXPECT_TRUE(archival.contains("pdfaid:part=\"1\""));
  EXPECT_TRUE(archival.contains(QStringLiteral(">A7 Süd.csv</rdf:li>").toUtf8()));
  EXPECT_TRUE(archival.contains("xmp:CreatorTool=\"Rilvex 4.5.51.0\""));
  EXPECT_EQ(archival.count("/FontFile2"), archival.count("/Type /FontDescriptor"));
  {
    const ArchivalPdfTab tab(printer, nullptr);
    EXPECT_TRUE(tab.Chosen());  // the next job starts as this one was
    delete tab.Widget();
  }
  SetArchivalPdf(printer, false, QStringLiteral("A7 Süd.csv"), QStringLiteral("4.5.51.0"));
  const QByteArray plain = PrintOnePage(printer, dir.filePath(QStringLiteral("b.pdf")));
  EXPECT_TRUE(plain.startsWith("%PDF-1.4"));
  EXPECT_FALSE(plain.contains("pdfaid"));
  EXPECT_FALSE(plain.contains("Rilvex"));
}

}  // namespace
}  // namespace rilvex
