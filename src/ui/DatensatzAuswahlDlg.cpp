/*
 * Lets the user pick one entry of a recent list. The list widget is filled from the store at
 * construction and again after an edit of the list; on OK the current row number goes back to the
 * store's logic, so the rows must stay in the order of its entries.
 */
#include "DatensatzAuswahlDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "AuswahllisteDlg.h"
#include "DialogParts.h"
#include "qt/QtText.h"
#include "settings/AuswahllisteLogic.h"

namespace rilvex {

CDatensatzAuswahlDlg::CDatensatzAuswahlDlg(CRecentVerwaltung& recent, Prompts& prompts,
                                           std::string list, int fieldsPerEntry,
                                           const QString& what, QWidget* parent)
    : QDialog(parent),
      recent_(recent),
      prompts_(prompts),
      list_(std::move(list)),
      fieldsPerEntry_(fieldsPerEntry),
      what_(what) {
  setWindowTitle(QStringLiteral("Datensatz auswählen"));
  entries_ = new QListWidget(this);
  entries_->setObjectName(QStringLiteral("list1067"));
  entries_->setAccessibleName(what);
  entries_->setMinimumSize(420, 240);
  // Goes through the override of accept(), so a double click picks the entry exactly as OK does.
  connect(entries_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

  auto* editList = new QPushButton(QStringLiteral("Auswahlliste bearbeiten ..."), this);
  connect(editList, &QPushButton::clicked, this, [this] {
    if (EditRecentList(this, recent_, prompts_, list_, fieldsPerEntry_, what_)) Refresh();
  });
  auto* buttons = OkCancelButtons(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(entries_);
  layout->addWidget(editList, 0, Qt::AlignLeft);
  layout->addWidget(buttons);
  Refresh();
}

void CDatensatzAuswahlDlg::Refresh() {
  entries_->clear();
  const DatensatzAuswahlLogic logic(recent_, list_);
  // The replacement is for display alone: an entry "A", tab, "B" shows as "A | B", while accept()
  // fetches the stored text by row.
  for (const std::string& entry : logic.Entries())
    entries_->addItem(ToQString(entry).replace(QLatin1Char('\t'), QStringLiteral(" | ")));
}

void CDatensatzAuswahlDlg::accept() {
  chosen_ = DatensatzAuswahlLogic(recent_, list_).Ok(entries_->currentRow());
  // A list widget can have a current row that is not selected; such a row must not count as a
  // choice.
  if (!entries_->currentItem() || !entries_->currentItem()->isSelected()) chosen_.reset();
  // OK without a selection acts as Cancel.
  if (chosen_)
    QDialog::accept();
  else
    QDialog::reject();
}

}  // namespace rilvex
