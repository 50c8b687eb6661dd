// The diagram view of a document: one page of strips on screen, paged, zoomed and
// scaled by its commands; clicks into the strips pick stations; printing and preview of
// diagram and evaluation pages.
#pragma once

#include <QAbstractScrollArea>
#include <memory>

#include "document/RilvexDoc.h"
#include "platform/Profile.h"
#include "platform/Prompts.h"
#include "settings/ApplicationContext.h"
#include "view/DiagramStrip.h"
#include "view/StripContextMenu.h"
#include "view/TextBoxes.h"
#include "view/ViewState.h"

class QPrinter;

namespace rilvex {

// A document shared by its views; the last view to go closes it.
class DocumentHolder {
 public:
  DocumentHolder(std::unique_ptr<CRilvexDoc> doc, Prompts& prompts)
      : doc_(std::move(doc)), prompts_(prompts) {}
  ~DocumentHolder() { doc_->Close(prompts_); }
  DocumentHolder(const DocumentHolder&) = delete;
  DocumentHolder& operator=(const DocumentHolder&) = delete;
  CRilvexDoc& Doc() { return *doc_; }

 private:
  std::unique_ptr<CRilvexDoc> doc_;
  Prompts& prompts_;
};

class CRilvexView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  enum class PrintKind { Diagram, Evaluation, Current };

  CRilvexView(std::shared_ptr<DocumentHolder> document, ApplicationContext& app, Profile& profile,
              Prompts& prompts, QPrinter& printer, QWidget* parent = nullptr);
  ~CRilvexView() override;

  CRilvexDoc& Doc() { return document_->Doc(); }
  std::shared_ptr<DocumentHolder> Document() const { return document_; }
  ViewState& State() { return view_; }
  DiagramRenderer& Renderer() { return renderer_; }
  // "name   Seite 2 von 7", after a layout.
  QString TitleText();
  QString ClickStatus();

  void PageBack();
  void PageForward();
  void ChangeZoom(int step);
  void SetLengthScale(int n);
  void ToggleStripsPerPage();
  void ToggleGrid2m();
  void DetectAll();
  void NewExcludedRange();
  void ShowEditStateFile();
  // "Gehe zu": asks for a page or a station and shows its page.
  void GoTo();
  void ShowPage(int page);
  // The print dialog, the preview, or straight to the printer as it was set last;
  // false when the user cancelled or nothing was printed.
  enum class PrintWay { Dialog, Preview, Direct };
  bool Print(PrintKind kind, PrintWay way);
  // The pages a print job of the printer's range draws, for the preview and the tests.
  void RenderJob(QPrinter& printer);
  // The print dialog over `parent`, then the job on the printer or into the PDF named
  // there (kept in `pdfFile`); false when cancelled.
  bool PrintThroughDialog(int pages, QString& pdfFile, QWidget* parent);
  // The job into the PDF `target`, put in its place as every output of the program is.
  void PrintPdf(const QString& target);
  // The station under a point of the viewport, if any.
  std::optional<int> StationAt(QPoint viewportPos);
  // A left click at a point of the viewport with these keys.
  void Click(QPoint viewportPos, Qt::KeyboardModifiers keys);
  // The drive's settings dialog; true when OK changed and stored them.
  bool EditDriveSettings();
  // The page drawn again, after the settings it is drawn with changed.
  void RedrawPage() { Redraw(); }
  // The dialogs of the drive's data: shown range, correction value, comparison drives,
  // export.
  void EditShownRange();
  void EditValueCorrection();
  void EditComparisonDrives();
  void ExportData();

  // Free texts, range texts and measurement comments.
  void InsertFreeText();
  void InsertRangeText();
  void EditTexts(TextListLogic::Kind kind, int showRecord = 0);
  // The right-click menu's entries at a point of the viewport; none outside the strips.
  std::vector<StripMenuEntry> ContextEntriesAt(QPoint viewportPos);
  void RunContextEntry(const StripMenuEntry& entry, int station);

  // "Streckenabschnitte bearbeiten": the sections through their list, stored on OK.
  void EditSections();

  // The exceedance list; the view is redrawn after it.
  void ShowEvaluation();

  // The texts of the printed sheets; each stores the edit state on OK.
  void EditHeaderFooterTexts();
  void EditHeaderData();
  void EditHeadings();

 signals:
  void TitleChanged(const QString& title);
  void ClickStatusChanged(const QString& status);
  // A list the commands depend on changed outside a command.
  void ListsChanged();
  // What an action that changes a lot did, for the status bar.
  void StatusMessage(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Relayout();
  void UpdateScrollBars();
  QPointF LogicalFromViewport(QPoint pos) const;
  // The free text whose box the page on screen shows at a point of the viewport.
  std::optional<int> FreeTextAt(QPoint viewportPos) const;
  // The station a right click at a point stands for: the strip's there, or a box's own.
  std::optional<int> MenuStationAt(QPoint viewportPos);
  void Redraw();
  void EditExcludedRange(std::size_t index);

  std::shared_ptr<DocumentHolder> document_;
  ApplicationContext& app_;
  Profile& profile_;
  Prompts& prompts_;
  QPrinter& printer_;
  ViewState view_;
  DiagramRenderer renderer_{view_, app_};
  PrintJob job_;
  QString title_;
  // The PDF each kind of job was last written to, so that an evaluation never
  // overwrites the diagram file chosen before.
  QString pdfFile_[2];
  bool pagesCutTold_ = false;  // once per view
};

}  // namespace rilvex
