/*
 * Shows the rows of an evaluation in a list and lets the user change which of them count, their
 * remarks and the excluded ranges. Fill() has logic_ build its rows from the document; list item i
 * stands for row i of logic_ and also keeps that index under kRowRole. An edit goes to logic_ or
 * the ranges first, ShowRow() copies the row to its item, and Changed() repaints, stores the edit
 * state and renews the totals. While painting, the delegate asks logic_ whether a row counts, not
 * the item. Closing runs done(), which writes rows and ranges back before the last store.
 */
#include "AuswertungDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "Dialogs.h"
#include "PersistentListCtrl.h"
#include "UeberschreitungBearbeitenDlg.h"
#include "document/EvaluationTables.h"
#include "editstate/EditStateValues.h"
#include "evaluation/Detection.h"
#include "qt/QtText.h"
#include "text/Numbers.h"

namespace rilvex {

namespace {

// The columns: title, the row text shown (-1: the check box of "berücksichtigt"),
// built-in width in pixels (0: hidden). All left-aligned.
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
    {"berücksichtigt", -1, 90},
    {"Bemerkung", 1, 270},
};
// Index into kColumns with the hidden "Seite" counted: "Nr." is 0, "Seite" 1, and so on up to
// "berücksichtigt" at 8. It has to follow when a column is added or moved in front of it.
constexpr int kCheckColumn = 8;
// Set on column 0 of each item: the index of its row in logic_.Rows().
constexpr int kRowRole = Qt::UserRole;

// White on blue when selected; black on white, or grey and struck through when the row
// does not count.
class RowDelegate : public QStyledItemDelegate {
 public:
  // Keeps a reference, so a new state in logic_ shows at the next repaint without touching the
  // items. The logic object has to exist for as long as the list paints.
  RowDelegate(const ExceedanceListLogic& logic, QObject* parent)
      : QStyledItemDelegate(parent), logic_(logic) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int row = index.siblingAtColumn(0).data(kRowRole).toInt();
    // An index outside the rows is drawn as not counting instead of being read.
    const bool considered = row >= 0 && row < static_cast<int>(logic_.Rows().size()) &&
                            logic_.Rows()[static_cast<std::size_t>(row)].Considered();
    const bool selected = option.state & QStyle::State_Selected;
    const QColor grey(0x7F, 0x7F, 0x7F);
    painter->save();
    painter->fillRect(option.rect, selected ? QColor(Qt::blue) : QColor(Qt::white));
    const QColor ink = selected ? QColor(Qt::white) : considered ? QColor(Qt::black) : grey;
    if (index.column() == kCheckColumn && index.data(Qt::CheckStateRole).isValid()) {
      // Where the default editor event looks for the click on the box.
      QStyleOptionViewItem box(option);
      // Copies the cell's check feature into the option, which the style needs to work out where
      // the box goes.
      initStyleOption(&box, index);
      const QWidget* widget = option.widget;
      QStyle* style = widget ? widget->style() : QApplication::style();
      box.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, widget);
      // initStyleOption() has set On or Off from the item's check state. Both bits are cleared
      // first, so that only the state in logic_ decides.
      box.state = (box.state & ~(QStyle::State_On | QStyle::State_Off)) |
                  (considered ? QStyle::State_On : QStyle::State_Off);
      style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    }
    painter->setPen(ink);
    painter->setFont(option.font);
    const QRect text = option.rect.adjusted(3, 0, 0, 0);
    // The text starts 3 pixels in and is cut to the width that is left: a 40 pixel column leaves
    // 37, and longer text ends in an ellipsis.
    painter->drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    // Drawn as a line and not with a struck-out font, so it crosses the whole cell, even where
    // there is no text.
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
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this, &CAuswertungDlg::ShowContextMenu);
  // itemChanged also comes for texts and data, so other columns are ignored. ShowRow() blocks the
  // list's signals, otherwise its own setCheckState() would arrive here like a click.
  connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (column == kCheckColumn)
      SetConsidered(item->data(0, kRowRole).toInt(), item->checkState(column) == Qt::Checked);
  });
  std::vector<CPersistentListCtrl::Column> columns;
  for (const ListColumn& column : kColumns)
    columns.push_back({QString::fromUtf8(column.title), Qt::AlignLeft, column.width});
  list_->SetColumns(columns);
  // A hidden column keeps its index, so kCheckColumn and the loops over kColumns stay right.
  for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
    list_->setColumnHidden(c, kColumns[c].width == 0);
  // Space and F7 have to be caught before the list handles them, see eventFilter().
  list_->installEventFilter(this);
  connect(list_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { OpenRow(item->data(0, kRowRole).toInt()); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  totals_ = new QLabel(this);
  totals_->setObjectName(QStringLiteral("totals"));
  totals_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  layout->addWidget(totals_);
  missingPrice_ = new QLabel(this);
  missingPrice_->setObjectName(QStringLiteral("missingPrice"));
  missingPrice_->setWordWrap(true);
  layout->addWidget(missingPrice_);
  layout->addWidget(new QLabel(
      QStringLiteral("Doppelklick auf einen Eintrag, um einzelne Überschreitung zu bearbeiten"),
      this));
  layout->addWidget(new QLabel(QStringLiteral("Taste F7, um Bemerkung und "
                                              "Berücksichtigungsstatus der Überschreitung darüber "
                                              "zu übernehmen"),
                               this));
  layout->addWidget(new QLabel(QStringLiteral("Leertaste oder Kontextmenü, um die gewählten "
                                              "Überschreitungen zu berücksichtigen oder nicht"),
                               this));
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* save =
      buttons->addButton(QStringLiteral("Tabelle speichern…"), QDialogButtonBox::ActionRole);
  save->setObjectName(QStringLiteral("saveTables"));
  // Keeps the button from becoming the default one, so that Enter does not open the folder dialog.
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

// Builds the rows of logic_ and the list anew from the document. What only logic_ holds would be
// lost, so a caller with edits pending runs logic_.WriteBack() first, as OpenRow() does after
// deleting a range.
void CAuswertungDlg::Fill() {
  logic_.Fill(doc_.EditState(), doc_.Exceedances(), doc_.Excluded());
  list_->clear();
  for (int i = 0; i < static_cast<int>(logic_.Rows().size()); ++i) {
    // ShowRow() blocks the signals a second time. QSignalBlocker puts back the state it found, so
    // they stay off until the end of this pass.
    const QSignalBlocker quiet(list_);
    list_->AddRow({})->setData(0, kRowRole, i);
    ShowRow(i);
  }
  ShowTotals();
}

void CAuswertungDlg::ShowTotals() {
  // The figures of the printed evaluation's last page.
  doc_.RebuildReport();
  // Read after RebuildReport(), so that the figures include the change just made.
  const ReportProgram& report = doc_.Report();
  const QString currency = ToQString(EvaluationRowCurrency(doc_.Exceedances().SettingsRow()));
  // Currency and deduction go in with one arg() call, so a percent sign in the currency text is
  // not taken for a placeholder. Without a total deduction its place stays empty.
  totals_->setText(QStringLiteral("Gesamtstrecke:   ∑ p² [mm]: %1       ∑ Abzüge [%2]: %3")
                       .arg(report.TotalSumP2())
                       .arg(currency, ToQString(report.TotalDeduction().value_or(""))));
  const std::string note =
      rilvex::MissingPriceNote(SummariseExceedances(doc_.EditState(), doc_.Exceedances()));
  missingPrice_->setText(ToQString(note));
  missingPrice_->setVisible(!note.empty());
}

// Follows each edit that was taken over. The whole viewport is repainted because the delegate
// draws all cells of a row by the counted state, not just the one that changed.
void CAuswertungDlg::Changed() {
  list_->viewport()->update();
  doc_.StoreEditState(prompts_);
  ShowTotals();
}

// Copies row i of logic_ to item i. Only a row with IsExceedance() gets a check state; without one
// the delegate finds no valid CheckStateRole and draws no box.
void CAuswertungDlg::ShowRow(int i) {
  QTreeWidgetItem* item = list_->topLevelItem(i);
  if (!item) return;
  const EvaluationRow& row = logic_.Rows()[static_cast<std::size_t>(i)];
  const QSignalBlocker quiet(list_);
  for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
    item->setText(c, ToQString(EvaluationCellText(row, kColumns[c].text)));
  if (row.IsExceedance())
    item->setCheckState(kCheckColumn, row.Considered() ? Qt::Checked : Qt::Unchecked);
}

// Goes through the items by position, so the indices rise whatever order the rows were clicked in.
std::vector<int> CAuswertungDlg::SelectedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (list_->topLevelItem(i)->isSelected()) rows.push_back(i);
  return rows;
}

// One call of logic_ handles the whole selection; if it returns false, nothing is redrawn or
// stored. Changed() comes once after the loop, so the store and the report are not repeated for
// each row.
void CAuswertungDlg::ToggleConsidered() {
  const std::vector<int> rows = SelectedRows();
  if (!logic_.ToggleConsidered(rows, doc_.Exceedances())) return;
  for (const int i : rows) ShowRow(i);
  Changed();
}

// Reached from a click on a box, when the item has already changed. ShowRow() therefore runs even
// if logic_ returns false, and puts the item back to what logic_ holds.
void CAuswertungDlg::SetConsidered(int i, bool considered) {
  if (logic_.SetConsidered(i, considered, doc_.Exceedances())) Changed();
  ShowRow(i);  // a click on a row that has no box leaves none
}

void CAuswertungDlg::ShowContextMenu(const QPoint& pos) {
  const std::vector<int> rows = SelectedRows();
  const bool any = std::any_of(rows.begin(), rows.end(), [this](int i) {
    return logic_.Rows()[static_cast<std::size_t>(i)].IsExceedance();
  });
  QMenu menu(this);
  QAction* considered = menu.addAction(QStringLiteral("berücksichtigt"));
  considered->setObjectName(QStringLiteral("considered"));
  considered->setShortcut(Qt::Key_Space);
  considered->setCheckable(true);
  // ToggleTarget() gives the state a toggle would set, so the check mark is its opposite: target
  // false means the rows count now and the mark is on, target true means it is off.
  considered->setChecked(any && !logic_.ToggleTarget(rows));
  considered->setEnabled(any);
  QAction* remark = menu.addAction(QStringLiteral("Bearbeiten…"));
  remark->setObjectName(QStringLiteral("editRow"));
  remark->setEnabled(list_->currentItem() != nullptr);
  QAction* above = menu.addAction(QStringLiteral("Von der Überschreitung darüber übernehmen"));
  above->setObjectName(QStringLiteral("takeFromAbove"));
  above->setShortcut(Qt::Key_F7);
  // Stays null when the menu is dismissed, and then none of the comparisons below holds.
  const QAction* chosen = nullptr;
  connect(&menu, &QMenu::triggered, &menu, [&chosen](QAction* action) { chosen = action; });
  menu.exec(list_->viewport()->mapToGlobal(pos));
  // Run after the menu has closed, so that a dialog is not opened over it.
  if (chosen == considered) ToggleConsidered();
  // "berücksichtigt" works on the selection, the other two entries on the current item, which need
  // not be a selected row.
  QTreeWidgetItem* current = list_->currentItem();
  if (!current) return;
  if (chosen == remark) OpenRow(current->data(0, kRowRole).toInt());
  if (chosen == above) TakeFromRowAbove(current->data(0, kRowRole).toInt());
}

// Picks the editor by the kind of row: a separator has none, a range row opens the range dialog,
// the others the editor for remark and diagram flag. Cancel in either dialog returns before
// anything is changed or stored.
void CAuswertungDlg::OpenRow(int i) {
  if (i < 0 || i >= static_cast<int>(logic_.Rows().size())) return;
  const EvaluationRow& row = logic_.Rows()[static_cast<std::size_t>(i)];
  if (row.IsSeparator()) return;
  if (row.IsRange()) {
    // A range row carries the position of its range as text in s[0]: "2" means the third range. A
    // number outside the list ends here.
    const int index = ParseLeadingInt(row.s[0]);
    ExcludedRanges& ranges = doc_.Excluded();
    if (index < 0 || index >= static_cast<int>(ranges.Ranges().size())) return;
    CExcludedRangeDlg dialog(
        EditExcludedRangeTexts(ranges.Ranges()[static_cast<std::size_t>(index)],
                               doc_.Drive().IsAscending()),
        true, this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (dialog.Delete()) {
      // The ranges behind the removed one move up, so the positions in their rows are out of date:
      // after removing 1, the old 2 is 1. Fill() renews them all, and `row` must not be used after
      // it.
      ranges.Remove(static_cast<std::size_t>(index));
      // What the rows hold so far goes back first, so that the new rows show it.
      logic_.WriteBack(doc_.Exceedances());
      Fill();
    } else {
      // The replaced range is read back under the same index, so one row is enough to update and
      // no Fill() is needed.
      ranges.Replace(static_cast<std::size_t>(index),
                     StationFieldDecimetres(FromQString(dialog.From())),
                     StationFieldDecimetres(FromQString(dialog.To())),
                     StoredRangeRemark(FromQString(dialog.Remark())));
      logic_.SetRange(i, ranges.Ranges()[static_cast<std::size_t>(index)]);
      ShowRow(i);
    }
    Changed();
    return;
  }
  // s[1] is the remark and s[2] is "1" when it is printed in the diagram. SetRemark() below takes
  // both back from the editor.
  CUeberschreitungBearbeitenDlg editor(ToQString(row.s[7]), row.s[1], row.s[2] == "1", profile_,
                                       this);
  if (editor.exec() != QDialog::Accepted) return;
  logic_.SetRemark(i, editor.Remark(), editor.PrintInDiagram(), doc_.Exceedances());
  ShowRow(i);
  Changed();
}

// logic_ decides whether the row above has anything to give; if it returns false, nothing is
// redrawn or stored.
void CAuswertungDlg::TakeFromRowAbove(int i) {
  if (!logic_.TakeFromRowAbove(i, doc_.Exceedances())) return;
  ShowRow(i);
  Changed();
}

// Returning true keeps the key from the list, whose own handling of Space would act on the current
// item as well. F7 is swallowed even when there is no current item.
bool CAuswertungDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F7) {
      if (QTreeWidgetItem* item = list_->currentItem())
        TakeFromRowAbove(item->data(0, kRowRole).toInt());
      return true;
    }
    if (key == Qt::Key_Space) {
      ToggleConsidered();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool CAuswertungDlg::SaveTables(const QString& folder) {
  // The tables are written from the document, so what the rows hold has to be there first.
  logic_.WriteBack(doc_.Exceedances());
  const QString shown = QDir::toNativeSeparators(folder);
  // Checked before writing, so that a missing folder or a plain file gets its own message instead
  // of a write error.
  if (!QFileInfo(folder).isDir()) {
    prompts_.Error(FromQString(QStringLiteral("Die Tabellen konnten nicht gespeichert werden:\n%1 "
                                              "ist kein Ordner.")
                                   .arg(shown)));
    return false;
  }
  const TablesWriteResult written =
      WriteEvaluationTables(doc_, PathFromQString(folder));
  // Number 0 stands for success. Otherwise `failed` is the path named in the message and the
  // reason is text in the local 8-bit encoding.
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
  // Cancel gives an empty path and nothing is saved. The result of SaveTables() can be dropped,
  // because it has already told the user.
  if (!folder.isEmpty()) SaveTables(folder);
}

// The order matters: Store() puts the ranges into the edit state and StoreEditState() then stores
// that state, so the other way round they would come too late. QDialog::done() is last because it
// ends exec().
void CAuswertungDlg::done(int result) {
  logic_.WriteBack(doc_.Exceedances());
  doc_.Excluded().Store(doc_.EditState());
  doc_.StoreEditState(prompts_);
  QDialog::done(result);
}

}  // namespace rilvex
