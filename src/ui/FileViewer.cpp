#include "FileViewer.h"

#include <climits>

#include "DiagramView.h"
#include "qt/QtText.h"
#include "text/Escapes.h"

namespace rilvex {

void FileTextModel::Show(std::shared_ptr<DocumentHolder> document) {
  beginResetModel();
  document_ = std::move(document);
  endResetModel();
}

int FileTextModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  const auto document = document_.lock();
  if (!document) return 1;
  const std::size_t lines = document->Doc().Drive().FileLines().size();
  return static_cast<int>(std::min<std::size_t>(lines, INT_MAX));
}

QVariant FileTextModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const auto document = document_.lock();
  if (!document) return QStringLiteral("keine Datei geladen");
  const auto& lines = document->Doc().Drive().FileLines();
  const auto row = static_cast<std::size_t>(index.row());
  if (row >= lines.size()) return {};
  return ToQString(RepairUtf8Umlauts(lines[row]));
}

}  // namespace rilvex
