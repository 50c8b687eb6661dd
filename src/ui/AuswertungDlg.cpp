#include "AuswertungDlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "PersistentListCtrl.h"
#include "UeberschreitungBearbeitenDlg.h"
#include "document/EvaluationTables.h"
#include "qt/QtText.h"
#include "text/Numbers.h"

namespace rilvex {

namespace {

// The columns: title, the row text shown, built-in width in pixels (0: hidden). All
// left-aligned.
struct ListColumn {
  const char* title;
  int text;
  int width;
};
constexpr ListColumn kColumns[] = {
    {"Nr.", 5, 40},
    {"Seite", 6, 0},
    {"Station [m]", 7, 100},
    {"Breite", 9, 40},
    {"Messwert [mm]", 10, 90},
    {"p [mm]", 11, 50},
    {"p² [mm]", 12, 50},
    {"Geschw. [km/h]", 13, 100},
    {"Bemerkung", 1, 270},
};
constexpr int kRowRole = Qt::UserRole;

// White on blue when selected; black on white, or grey and struck through when the row
// does not count.
class RowDelegate : public QStyledItemDelegate {
 public:
  RowDelegate(const ExceedanceListLogic& logic, QObject* parent)
      : QStyledItemDelegate(parent), logic_(logic) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int row = index.siblingAtColumn(0).data(kRowRole).toInt();
    const bool considered = row >= 0 && row < static_cast<int>(logic_.Rows().size()) &&
                            logic_.Rows()[static_cast<std::size_t>(row)].Considered();
    const bool selected = option.state & QStyle::State_Selected;
    const QColor grey(0x7F, 0x7F, 0x7F);
    painter->save();
    painter->fillRect(option.rect, selected ? QColor(Qt::blue) : QColor(Qt::white));
    const QColor ink = selected ? QColor(Qt::white) : considered ? QColor(Qt::black) : grey;
    painter->setPen(ink);
    painter->setFont(option.font);
    const QRect text = option.rect.adjusted(3, 0, 0, 0);
    painter->drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    if (!considered) {
      painter->setPen(selected ? QColor(Qt::white) : grey);
      const int y = option.rect.center().y();
      painter->drawLine(option.rect.left(), y, option.rect.right(), y);
    }
    painter->restore();
  }

 private:
  const ExceedanceListLogic& logic_;
};

}  // namespace

CAuswertungDlg::CAuswertungDlg(CRilvexDoc& doc, Profile& profile, Prompts& prompts, QWidget* parent)
    : QDialog(parent), doc_(doc), profile_(profile), prompts_(prompts) {
  setWindowTitle(QStringLiteral("Auswertung Überschreitungen und Abzüge"));
  list_ = new CPersistentListCtrl(QStringLiteral("AuswertungDlg"), this, &profile_);
  list_->setObjectName(QStringLiteral("exceedances"));
  list_->setAccessibleName(windowTitle());
  list_->setItemDelegate(new RowDelegate(logic_, list_));
  std::vector<CPersistentListCtrl::Column> columns;
  for (const ListColumn& column : kColumns)
    columns.push_back({QString::fromUtf8(column.title), Qt::AlignLeft, column.width});
  list_->SetColumns(columns);
  for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
    list_->setColumnHidden(c, kColumns[c].width == 0);
  list_->installEventFilter(this);
  connect(list_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { OpenRow(item->data(0, kRowRole).toInt()); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(new QLabel(
      QStringLiteral("Doppelklick auf einen Eintrag, um einzelne Überschreitung zu bearbeiten"),
      this));
  layout->addWidget(new QLabel(QStringLiteral("Taste F7, um Bemerkung und "
                                              "Berücksichtigungsstatus der Überschreitung darüber "
                                              "zu übernehmen"),
                               this));
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* save =
      buttons->addButton(QStringLiteral("Tabelle speichern…"), QDialogButtonBox::ActionRole);
  save->setObjectName(QStringLiteral("saveTables"));
  save->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, &CAuswertungDlg::ChooseFolderAndSave);
  QPushButton* close =
      buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::AcceptRole);
  close->setObjectName(QStringLiteral("close"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(800, 500);
  Fill();
}

void CAuswertungDlg::Fill() {
  logic_.Fill(doc_.EditState(), doc_.Exceedances(), doc_.Excluded());
  list_->clear();
  for (int i = 0; i < static_cast<int>(logic_.Rows().size()); ++i) {
    list_->AddRow({})->setData(0, kRowRole, i);
    ShowRow(i);
  }
}

void CAuswertungDlg::ShowRow(int i) {
  QTreeWidgetItem* item = list_->topLevelItem(i);
  if (!item) return;
  const EvaluationRow& row = logic_.Rows()[static_cast<std::size_t>(i)];
  for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
    item->setText(c, ToQString(EvaluationCellText(row, kColumns[c].text)));
}

void CAuswertungDlg::OpenRow(int i) {
  if (i < 0 || i >= static_cast<int>(logic_.Rows().size())) return;
  const EvaluationRow& row = logic_.Rows()[static_cast<std::size_t>(i)];
  if (row.IsSeparator()) return;
  if (row.IsRange()) {
    const int index = ParseLeadingInt(row.s[0]);
    ExcludedRanges& ranges = doc_.Excluded();
    if (index < 0 || index >= static_cast<int>(ranges.Ranges().size())) return;
    CExcludedRangeDlg dialog(
        EditExcludedRangeTexts(ranges.Ranges()[static_cast<std::size_t>(index)],
                               doc_.Drive().IsAscending()),
        true, this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (dialog.Delete()) {
      ranges.Remove(static_cast<std::size_t>(index));
      // What the rows hold so far goes back first, so that the new rows show it.
      logic_.WriteBack(doc_.Exceedances());
      Fill();
    } else {
      ranges.Replace(static_cast<std::size_t>(index),
                     StationFieldDecimetres(FromQString(dialog.From())),
                     StationFieldDecimetres(FromQString(dialog.To())),
                     StoredRangeRemark(FromQString(dialog.Remark())));
      logic_.SetRange(i, ranges.Ranges()[static_cast<std::size_t>(index)]);
      ShowRow(i);
    }
    return;
  }
  CUeberschreitungBearbeitenDlg editor(ToQString(row.s[7]), row.s[1], row.s[2] == "1", profile_,
                                       this);
  if (editor.exec() != QDialog::Accepted) return;
  logic_.SetRemark(i, editor.Remark(), editor.PrintInDiagram(), doc_.Exceedances());
  ShowRow(i);
  doc_.StoreEditState(prompts_);
}

void CAuswertungDlg::TakeFromRowAbove(int i) {
  if (!logic_.TakeFromRowAbove(i, doc_.Exceedances())) return;
  ShowRow(i);
  list_->viewport()->update();
  doc_.StoreEditState(prompts_);
}

bool CAuswertungDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F7) {
    if (QTreeWidgetItem* item = list_->currentItem())
      TakeFromRowAbove(item->data(0, kRowRole).toInt());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool CAuswertungDlg::SaveTables(const QString& folder) {
  logic_.WriteBack(doc_.Exceedances());
  const QString shown = QDir::toNativeSeparators(folder);
  if (!QFileInfo(folder).isDir()) {
    prompts_.Error(FromQString(QStringLiteral("Die Tabellen konnten nicht gespeichert werden:\n%1 "
                                              "ist kein Ordner.")
                                   .arg(shown)));
    return false;
  }
  const TablesWriteResult written =
      WriteEvaluationTables(doc_, PathFromQString(folder));
  if (written.error.number != 0) {
    prompts_.Error(FromQString(
        QStringLiteral("Die Tabelle konnte nicht gespeichert werden:\n%1\n\n%2 (Fehler %3)")
            .arg(QDir::toNativeSeparators(QStringFromPath(written.failed)),
                 QString::fromLocal8Bit(written.error.reason))
            .arg(written.error.number)));
    return false;
  }
  prompts_.Information(
      FromQString(QStringLiteral("Die Tabellen wurden gespeichert:\n%1\n%2")
                      .arg(QDir(folder).filePath(QString::fromLatin1(kSectionsTableName)),
                           QDir(folder).filePath(QString::fromLatin1(kExceedancesTableName)))));
  return true;
}

void CAuswertungDlg::ChooseFolderAndSave() {
  const QString start =
      QFileInfo(QStringFromPath(doc_.FilePath()))
          .absolutePath();
  const QString folder =
      QFileDialog::getExistingDirectory(this, QStringLiteral("Tabelle speichern"), start);
  if (!folder.isEmpty()) SaveTables(folder);
}

void CAuswertungDlg::done(int result) {
  logic_.WriteBack(doc_.Exceedances());
  doc_.Excluded().Store(doc_.EditState());
  doc_.StoreEditState(prompts_);
  QDialog::done(result);
}

}  // namespace rilvex
