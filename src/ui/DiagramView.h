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
  // The print dialog, or the preview; false when the user cancelled or nothing was printed.
  bool Print(PrintKind kind, bool preview);
  // The pages a print job of the printer's range draws, for the preview and the tests.
  void RenderJob(QPrinter& printer);
  // The station under a point of the viewport, if any.
  std::optional<int> StationAt(QPoint viewportPos);
  // A left click at a point of the viewport with these keys.
  void Click(QPoint viewportPos, Qt::KeyboardModifiers keys);

 signals:
  void TitleChanged(const QString& title);
  void ClickStatusChanged(const QString& status);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void Relayout();
  void UpdateScrollBars();
  QPointF LogicalFromViewport(QPoint pos) const;
  void Redraw();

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
