/*
 * Lets the user edit and delete the entries of a stored selection list. EditRecentList builds an
 * AuswahllisteLogic over the list and runs the dialog on it; the dialog changes that logic, and Ok
 * hands the result to the CRecentVerwaltung only after the dialog is accepted. Each change ends in
 * Refresh, which rebuilds the rows from the logic, so a row number is also the entry's index
 * there. A second small dialog edits the lines of one entry.
 */
#include "AuswahllisteDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "qt/QtText.h"

namespace rilvex {

namespace {

// An entry of several lines shown on one row.
QString RowText(const std::string& entry) {
  // Tabs separate the lines of an entry, so "A", a tab and "B" show as "A | B".
  return ToQString(entry).replace(QLatin1Char('\t'), QStringLiteral(" | "));
}

}  // namespace

CEintragBearbeitenDlg::CEintragBearbeitenDlg(EintragBearbeitenLogic& logic, QWidget* parent)
    : QDialog(parent), logic_(logic) {
  setWindowTitle(QStringLiteral("Bearbeiten"));
  auto* grid = new QGridLayout;
  static constexpr int kIds[EintragBearbeitenLogic::kFields] = {1001, 1039, 1041, 1043};
  for (int i = 0; i < EintragBearbeitenLogic::kFields; ++i) {
    const QString label = QStringLiteral("%1. Zeile:").arg(i + 1);
    auto* field = new QLineEdit(ToQString(logic_.Field(i)), this);
    field->setObjectName(QStringLiteral("edit%1").arg(kIds[i]));
    field->setAccessibleName(label);
    field->setEnabled(logic_.FieldEnabled(i));
    field->setMinimumWidth(360);
    AddLabelledRow(grid, i, label, field);
    fields_[i] = field;
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(OkCancelButtons(this));
}

// Only OK writes to the logic, so after a cancel it still holds the old texts. Disabled fields are
// written back too, with the text they were given.
void CEintragBearbeitenDlg::accept() {
  for (int i = 0; i < EintragBearbeitenLogic::kFields; ++i)
    logic_.SetField(i, FromQString(fields_[i]->text()));
  QDialog::accept();
}

CAuswahllisteDlg::CAuswahllisteDlg(AuswahllisteLogic& logic, const QString& what, QWidget* parent)
    : QDialog(parent), logic_(logic) {
  setWindowTitle(QStringLiteral("Auswahlliste bearbeiten"));
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("list1073"));
  list_->setAccessibleName(what);
  list_->setColumnCount(1);
  list_->setHeaderLabels({QStringLiteral("Text")});
  list_->setColumnWidth(0, 300);
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setMinimumSize(420, 260);

  auto* add = new QPushButton(QStringLiteral("neuen Eintrag hinzufügen"), this);
  add->setObjectName(QStringLiteral("button1072"));
  add->setEnabled(false);
  add->hide();
  edit_ = new QPushButton(QStringLiteral("Eintrag bearbeiten"), this);
  edit_->setObjectName(QStringLiteral("button1074"));
  delete_ = new QPushButton(QStringLiteral("Einträge löschen"), this);
  delete_->setObjectName(QStringLiteral("button1075"));
  connect(edit_, &QPushButton::clicked, this, &CAuswahllisteDlg::EditSelected);
  connect(delete_, &QPushButton::clicked, this, &CAuswahllisteDlg::DeleteSelected);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &CAuswahllisteDlg::UpdateButtons);
  // A double click doesn't go through the button, so EditSelected checks CanEdit itself.
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelected(); });

  auto* rowButtons = new QHBoxLayout;
  rowButtons->addWidget(add);
  rowButtons->addWidget(edit_);
  rowButtons->addWidget(delete_);
  rowButtons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(what, this));
  layout->addWidget(list_);
  layout->addLayout(rowButtons);
  layout->addWidget(OkCancelButtons(this));
  Refresh();
}

// Row numbers come out in ascending order, whatever order the user selected them in.
std::vector<int> CAuswahllisteDlg::Selected() const {
  std::vector<int> rows;
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (list_->topLevelItem(i)->isSelected()) rows.push_back(i);
  return rows;
}

void CAuswahllisteDlg::Refresh() {
  list_->clear();
  for (const std::string& entry : logic_.Entries())
    list_->addTopLevelItem(new QTreeWidgetItem(QStringList{RowText(entry)}));
  // The rebuilt rows have no selection, so the buttons have to be set again.
  UpdateButtons();
}

void CAuswahllisteDlg::UpdateButtons() {
  const std::vector<int> rows = Selected();
  edit_->setEnabled(AuswahllisteLogic::CanEdit(rows));
  delete_->setEnabled(AuswahllisteLogic::CanDelete(rows));
}

void CAuswahllisteDlg::EditSelected() {
  const std::vector<int> rows = Selected();
  if (!AuswahllisteLogic::CanEdit(rows)) return;
  // The line dialog works on this local object, and Replace puts it into the list only after OK.
  // rows stays valid meanwhile, as exec is modal.
  EintragBearbeitenLogic entry = logic_.Edit(rows.front());
  CEintragBearbeitenDlg dialog(entry, this);
  if (dialog.exec() != QDialog::Accepted) return;
  logic_.Replace(rows.front(), entry);
  Refresh();
}

void CAuswahllisteDlg::DeleteSelected() {
  const std::vector<int> rows = Selected();
  if (!AuswahllisteLogic::CanDelete(rows)) return;
  // Passes all rows in one call, because deleting one would shift the numbers of those after it.
  logic_.Delete(rows);
  Refresh();
}

// Returns true when the user pressed OK, even if nothing was changed. logic is created before the
// dialog, which keeps a reference to it.
bool EditRecentList(QWidget* parent, CRecentVerwaltung& recent, Prompts& prompts,
                    const std::string& list, int fieldsPerEntry, const QString& what) {
  AuswahllisteLogic logic(recent, list, fieldsPerEntry);
  CAuswahllisteDlg dialog(logic, what, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  logic.Ok(recent, prompts);
  return true;
}

}  // namespace rilvex
