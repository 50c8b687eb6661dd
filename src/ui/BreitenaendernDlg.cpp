/*
 * Lists the route sections and lets the user add, edit and delete them. logic_ holds the sections;
 * the list is only a copy, which Fill() rebuilds after each change, so a list index is also the
 * row index passed to logic_. Editing and adding run CBreiteAendernDlg on a temporary editor
 * object, whose result goes into logic_ when that dialog is accepted. OK has logic_ produce the
 * final text and keeps it in text_.
 */
#include "BreitenaendernDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "BreiteAendernDlg.h"
#include "DialogParts.h"
#include "PersistentListCtrl.h"
#include "qt/QtText.h"

namespace rilvex {

CBreitenaendernDlg::CBreitenaendernDlg(BreitenaendernLogic& logic,
                                       std::array<std::string, 2> clicks, Prompts& prompts,
                                       Profile* profile, QWidget* parent)
    : QDialog(parent), logic_(logic), clicks_(std::move(clicks)), prompts_(prompts) {
  setWindowTitle(QStringLiteral("Streckenabschnitte bearbeiten"));
  list_ = new CPersistentListCtrl(QStringLiteral("BreitenaendernDlg"), this, profile);
  list_->setObjectName(QStringLiteral("sections"));
  list_->setAccessibleName(QStringLiteral("Streckenabschnitte"));
  const Qt::Alignment right = Qt::AlignRight;
  // A station of a drive of 100 km and more in full.
  const QString station = QStringLiteral("-999999.9");
  // The columns have to follow the order of the cells in a BreitenaendernLogic::Row, because
  // Fill() passes them on by position.
  list_->SetColumns({{QStringLiteral("von [m]"), right, 50, station},
                     {QStringLiteral("bis [m]"), right, 50, station},
                     {QStringLiteral("ausw.?"), Qt::AlignHCenter, 50},
                     {QStringLiteral("Breite [cm]"), right, 70},
                     {QStringLiteral("Grenzw. [mm]"), right, 80},
                     {QStringLiteral("Faktor k"), right, 60},
                     {QStringLiteral("Einheitspr."), right, 70},
                     {QStringLiteral("Fahrbahnob."), Qt::AlignLeft, 80},
                     {QStringLiteral("Mittl. Geschw."), Qt::AlignLeft, 80},
                     {QStringLiteral("VarK [%]"), Qt::AlignLeft, 80}});
  list_->setMinimumSize(700, 220);
  // Shift and Ctrl select several sections, which "Bearbeiten" then sets at once.
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { Edit(); });

  auto* side = new QVBoxLayout;
  auto button = [&](const QString& text, void (CBreitenaendernDlg::*act)()) {
    auto* b = new QPushButton(text, this);
    // Keeps Enter from pressing one of the side buttons.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, act);
    side->addWidget(b);
  };
  button(QStringLiteral("Neu"), &CBreitenaendernDlg::New);
  button(QStringLiteral("Bearbeiten"), &CBreitenaendernDlg::Edit);
  button(QStringLiteral("Löschen"), &CBreitenaendernDlg::Delete);
  side->addStretch();

  auto* buttons = OkCancelButtons(this);

  auto* top = new QHBoxLayout;
  top->addWidget(list_, 1);
  top->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  Fill(0);
}

void CBreitenaendernDlg::Fill(int selectRow) {
  list_->clear();
  for (const BreitenaendernLogic::Row& row : logic_.Rows()) {
    QStringList texts;
    for (const std::string& cell : row) texts << ToQString(cell);
    list_->AddRow(texts);
  }
  // After the last row is deleted its old index is one too high: with 4 rows left, 4 becomes 3. An
  // empty list gives -1.
  list_->SelectRow(std::min(selectRow, logic_.RowCount() - 1));
}

// With two or more rows selected, one editor is set up for all of them and its result goes to
// ReplaceSeveral(); otherwise the row from SelectedRow() is edited alone. The editor is a local
// object, so after Cancel nothing is written back.
void CBreitenaendernDlg::Edit() {
  std::vector<int> rows;
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (list_->topLevelItem(i)->isSelected()) rows.push_back(i);
  if (rows.size() > 1) {
    BreiteAendernLogic editor(logic_.EditSetup(rows));
    CBreiteAendernDlg dialog(editor, clicks_, prompts_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    logic_.ReplaceSeveral(rows, editor.Result());
    Fill(rows.front());
    // clear() in Fill() removed the old items and their selection, and only the first row was
    // selected again. The others are added here by index.
    for (const int i : rows)
      if (QTreeWidgetItem* item = list_->topLevelItem(i)) item->setSelected(true);
    return;
  }
  const int row = list_->SelectedRow();
  if (row < 0) return;
  BreiteAendernLogic editor(logic_.EditSetup(row));
  CBreiteAendernDlg dialog(editor, clicks_, prompts_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  logic_.Replace(row, editor.Result());
  Fill(row);
}

void CBreitenaendernDlg::New() {
  BreiteAendernLogic editor(logic_.NewSetup(list_->SelectedRow()));
  CBreiteAendernDlg dialog(editor, clicks_, prompts_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Insert() returns the index at which the new section ended up, which need not be next to the
  // selected row.
  Fill(static_cast<int>(logic_.Insert(editor.Result())));
}

void CBreitenaendernDlg::Delete() {
  const int row = list_->SelectedRow();
  // On false the list stays untouched, with its selection. Otherwise Fill() selects the same index
  // again, which is now the section that followed the deleted one.
  if (!logic_.Delete(row, prompts_)) return;
  Fill(row);
}

void CBreitenaendernDlg::accept() {
  // Taken before accept() ends exec(), so that the text is ready when the caller goes on.
  text_ = logic_.Ok();
  QDialog::accept();
}

}  // namespace rilvex
