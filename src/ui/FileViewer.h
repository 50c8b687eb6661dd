// The file viewer's content: the lines of a measurement file, each with its UTF-8
// umlauts repaired. A plain text sheet lays out only the lines on screen and offers the
// text to screen readers as one text, not one item per line; while the viewer is hidden
// it holds no text at all, so a hidden viewer of a file of 200,000 lines costs nothing.
#pragma once

#include <QPlainTextEdit>
#include <memory>

namespace rilvex {

class DocumentHolder;

class FileTextView : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit FileTextView(QWidget* parent = nullptr);

  // The document's lines, or the one line "keine Datei geladen" for none; filled when
  // the view is shown.
  void Show(std::shared_ptr<DocumentHolder> document);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Fill();

  // Not an owner: the document closes with its last window.
  std::weak_ptr<DocumentHolder> document_;
  bool filled_ = false;
};

}  // namespace rilvex
