#include "PageOutput.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "CommandLinePaths.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/ProgramVersion.h"
#include "qt/QPainterSurface.h"
#include "qt/QtText.h"
#include "view/DiagramStrip.h"
#include "view/EvaluationPage.h"
#include "view/PrintedSheet.h"

namespace rilvex {

namespace {

// What a usual laser printer cannot reach (1/6 inch); the sheet's blocks are placed for
// a printable height of about 201 mm, and wider margins let the header data touch the
// last strip's station labels.
constexpr double kMarginMm = 25.4 / 6.0;
constexpr int kPngDpi = 150;
constexpr int kPdfDpi = 600;

// Everything a sheet is drawn from, for the PDF and the images alike.
struct Sheets {
  CRilvexDoc& doc;
  ApplicationContext app;
  ViewState view;
  PrintJob job;
  DiagramRenderer renderer{view, app};
  Rect printable;
  std::string today = TodayText();

  explicit Sheets(CRilvexDoc& d) : doc(d) {}

  void Draw(DrawingSurface& surface, int page) {
    job.SetCurrentPage(page);
    PreparePrintedSheet(doc, view, app, job);
    DrawPrintedSheet(surface, {doc, view, renderer, app, job, today}, printable);
  }
};

// Qt's writers into the engine's atomic file: nothing is in the output's place before
// Commit, and a failed write is kept for it, not lost in a later one that succeeds.
class AtomicFileDevice : public QIODevice {
 public:
  AtomicFileDevice(const std::filesystem::path& path,
                   std::span<const std::filesystem::path> untouchable)
      : file_(path, untouchable) {
    open(QIODevice::WriteOnly);
  }
  ~AtomicFileDevice() override { close(); }
  bool isSequential() const override { return true; }
  // Why the file cannot be written; empty when it can.
  QString Failure() const { return QString::fromLocal8Bit(file_.Error().reason); }
  // The file in its place; false with Failure() told.
  bool Commit() {
    Flush();
    return file_.Commit().number == 0;
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    // Qt writes PDFs in small pieces: gathered, so that each is not a system call.
    buffer_.append(data, static_cast<std::size_t>(size));
    if (buffer_.size() >= (1 << 16)) Flush();
    return file_.Error().number == 0 ? size : -1;
  }

 private:
  void Flush() {
    file_.Write(buffer_);
    buffer_.clear();
  }
  AtomicFile file_;
  std::string buffer_;
};

// A PDF of A4 sheets and, when asked, a PNG image of each sheet.
struct PageFiles {
  std::filesystem::path measurement;  // it and its own files are never written
  QString pdf;
  QString pngDir;
  QString pngPrefix;  // "page" gives page-001.png
  QPageLayout::Orientation orientation = QPageLayout::Landscape;
  QString title;
  bool pdfa = false;
};

using DrawSheet = std::function<void(DrawingSurface& surface, int page)>;

QPageLayout SheetLayout(QPageLayout::Orientation orientation) {
  return QPageLayout(QPageSize(QPageSize::A4), orientation,
                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                     QPageLayout::Millimeter);
}

// The printable rectangle of a sheet in logical units, its top-left corner at (0, 0).
Rect Printable(QPageLayout::Orientation orientation) {
  const QRectF paintMm = SheetLayout(orientation).paintRect(QPageLayout::Millimeter);
  return {0, 0, static_cast<int>(paintMm.width() * 100.0),
          -static_cast<int>(paintMm.height() * 100.0)};
}

bool WritePages(const PageFiles& files, int first, int last, const DrawSheet& draw,
                QString& error) {
  const QPageLayout layout = SheetLayout(files.orientation);
  // Written by the engine rather than by Qt's file: the name need not be one Qt can
  // spell, every write error is seen (Qt's own file would take a full disk for success),
  // and a print that fails leaves the old file whole.
  const std::vector<std::filesystem::path> own = CRilvexDoc::OwnFiles(files.measurement);
  AtomicFileDevice pdf(SystemPath(files.pdf), own);
  if (!pdf.Failure().isEmpty()) {
    error = PathText(files.pdf) + QStringLiteral(": cannot be written: ") + pdf.Failure();
    return false;
  }
  QPdfWriter writer(&pdf);
  writer.setPageLayout(layout);
  writer.setResolution(kPdfDpi);
  writer.setCreator(QStringLiteral("Rilvex"));
  writer.setTitle(files.title);
  if (files.pdfa) {
    // PDF/A-1b: Qt embeds the fonts and writes the XMP metadata from title and creator.
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setCreator(QStringLiteral("Rilvex ") +
                      ToQString(DottedVersionText(RunningProgramVersion())));
  }
  QPainter painter;
  if (!painter.begin(&writer)) {
    error = PathText(files.pdf) + QStringLiteral(": cannot be written");
    return false;
  }
  if (!files.pngDir.isEmpty()) {
    std::error_code failed;
    const std::filesystem::path pngDir = SystemPath(files.pngDir);
    std::filesystem::create_directories(pngDir, failed);
    if (!std::filesystem::is_directory(pngDir, failed)) {
      error = PathText(files.pngDir) + QStringLiteral(": cannot be made");
      return false;
    }
  }
  const QRectF fullMm = layout.fullRect(QPageLayout::Millimeter);
  for (int page = first; page <= last; ++page) {
    if (page > first) writer.newPage();
    {
      QPainterSurface surface(painter, kPdfDpi, kPdfDpi);
      draw(surface, page);
    }
    if (files.pngDir.isEmpty()) continue;
    auto px = [](double mm) { return static_cast<int>(mm / 25.4 * kPngDpi + 0.5); };
    QImage image(px(fullMm.width()), px(fullMm.height()), QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(kPngDpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(kPngDpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter imagePainter(&image);
    imagePainter.setRenderHint(QPainter::Antialiasing);
    imagePainter.translate(px(kMarginMm), px(kMarginMm));
    {
      QPainterSurface surface(imagePainter, kPngDpi, kPngDpi);
      draw(surface, page);
    }
    imagePainter.end();
    const QString file = QDir(files.pngDir)
                             .filePath(QStringLiteral("%1-%2.png")
                                           .arg(files.pngPrefix)
                                           .arg(page, 3, 10, QLatin1Char('0')));
    if (CRilvexDoc::IsFileOf(files.measurement, SystemPath(file))) {
      error = PathText(file) + QStringLiteral(": is the measurement file or one of its own");
      return false;
    }
    AtomicFileDevice png(SystemPath(file), own);
    if (!image.save(&png, "PNG") || !png.Commit()) {
      error = PathText(file) + QStringLiteral(": cannot be written: ") + png.Failure();
      return false;
    }
  }
  const bool ended = painter.end();
  if (!ended || !pdf.Commit()) {
    error = PathText(files.pdf) + QStringLiteral(": cannot be written: ") + pdf.Failure();
    return false;
  }
  return true;
}

}  // namespace

int WriteDiagramPages(CRilvexDoc& doc, const DiagramOutput& output, Prompts& prompts,
                      QString& error) {
  auto sheets = std::make_unique<Sheets>(doc);
  sheets->app.versionText = DottedVersionText(RunningProgramVersion());
  sheets->app.language = output.language;
  ViewState& view = sheets->view;
  view.SetStripsPerPage(output.stripsPerPage);
  view.Layout(doc.Drive(), DrawnLengthScale(doc.EditState()));
  if (view.PagesCut()) prompts.Warning(DiagramPagesCutText(view.NeededPageCount()));
  sheets->job.Prepare(view.PageCount(), 1, false);
  view.SetZoomLevel(5);  // the printed size
  const int first = std::max(1, output.firstPage);
  const int last = std::min(output.lastPage, view.PageCount());
  if (view.PageCount() == 0) {
    error = QStringLiteral("the drive has no measured points to draw");
    return -1;
  }
  if (first > last) {
    error = QStringLiteral("--pages: the diagram has pages 1 to %1").arg(view.PageCount());
    return -1;
  }
  sheets->job.Begin(last, sheets->app.printJobRunning);
  sheets->printable = Printable(QPageLayout::Landscape);
  const PageFiles files{doc.FilePath(),
                        output.pdf,
                        output.pngDir,
                        QStringLiteral("page"),
                        QPageLayout::Landscape,
                        ToQString(doc.Title()),
                        output.pdfa};
  const bool written = WritePages(
      files, first, last, [&](DrawingSurface& surface, int page) { sheets->Draw(surface, page); },
      error);
  sheets->job.End(sheets->app.printJobRunning);
  return written ? last - first + 1 : -1;
}

int WriteEvaluationPages(CRilvexDoc& doc, const QString& pdf, const QString& pngDir, QString& error,
                         bool pdfa) {
  auto app = std::make_unique<ApplicationContext>();
  app->versionText = DottedVersionText(RunningProgramVersion());
  PrintJob job;
  job.Prepare(doc.Report().PageCount(), 1, true);
  if (job.MaxPage() == 0) {
    error = QStringLiteral("the evaluation has no pages: the drive has no route sections");
    return -1;
  }
  job.Begin(job.MaxPage(), app->printJobRunning);
  const Rect printable = Printable(QPageLayout::Portrait);
  const EvaluationPageSource source = EvaluationSourceOf(doc, *app);
  const PageFiles files{
      doc.FilePath(),         pdf, pngDir, QStringLiteral("evaluation"), QPageLayout::Portrait,
      ToQString(doc.Title()), pdfa};
  const bool written = WritePages(
      files, 1, job.MaxPage(),
      [&](DrawingSurface& surface, int page) {
        job.SetCurrentPage(page);
        DrawEvaluationPage(surface, page, job.MaxPage(), printable, source);
      },
      error);
  job.End(app->printJobRunning);
  return written ? job.MaxPage() : -1;
}

}  // namespace rilvex
