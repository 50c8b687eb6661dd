// The file viewer's content: the lines of a measurement file, each with its UTF-8
// umlauts repaired, made only for the lines on screen, so that a file of millions of
// lines shows at once.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <memory>

namespace rilvex {

class DocumentHolder;

class FileTextModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit FileTextModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  // The document's lines, or the one line "keine Datei geladen" for none.
  void Show(std::shared_ptr<DocumentHolder> document);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  // Not an owner: the document closes with its last window.
  std::weak_ptr<DocumentHolder> document_;
};

}  // namespace rilvex
