/*
 * Lets the user enter the two ends of a range and its text, with each end shown in two edits, one
 * for each way of stating the station. logic_ holds the values: when an edit is left, its text
 * goes to logic_ and all four edits are refreshed from there. OK hands all texts over once more,
 * and the caller reads them from its own logic object.
 */
#include "BereichstextDlg.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "qt/QtText.h"

namespace rilvex {

CBereichstextDlg::CBereichstextDlg(BereichstextLogic& logic, QWidget* parent)
    : QDialog(parent), logic_(logic) {
  setWindowTitle(QStringLiteral("Bereichstext einfügen"));
  const struct {
    Edit edit;
    const char* name;
    int row;
    int column;
  } places[] = {{Edit::FromAdjusted, "edit1033", 1, 1},
                {Edit::ToAdjusted, "edit1032", 2, 1},
                {Edit::FromInFile, "edit1034", 1, 2},
                {Edit::ToInFile, "edit1035", 2, 2}};
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("nach Anpassung"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral(" lt. Messfahrt"), this), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("von Station [m]:"), this), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("bis Station [m]:"), this), 2, 0);
  // The edits are created column by column, and Tab visits them in that order: first both ends
  // after adjustment, then both as driven.
  for (const auto& place : places) {
    // A reference to the slot, so the assignment below stores the new edit in stations_.
    QLineEdit*& field = Field(place.edit);
    field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(place.name));
    field->installEventFilter(this);
    grid->addWidget(field, place.row, place.column);
  }
  // The edits read as their row and column to a screen reader.
  Field(Edit::FromAdjusted)->setAccessibleName(QStringLiteral("von Station [m] nach Anpassung"));
  Field(Edit::ToAdjusted)->setAccessibleName(QStringLiteral("bis Station [m] nach Anpassung"));
  Field(Edit::FromInFile)->setAccessibleName(QStringLiteral("von Station [m] lt. Messfahrt"));
  Field(Edit::ToInFile)->setAccessibleName(QStringLiteral("bis Station [m] lt. Messfahrt"));
  text_ = new QLineEdit(ToQString(logic_.Text()), this);
  text_->setObjectName(QStringLiteral("edit1040"));
  text_->setMinimumWidth(320);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Text:"), text_);

  auto* buttons = OkCancelButtons(this, true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(form);
  layout->addWidget(buttons);
  Show();
  // The text starts with the focus and fully selected, so typing replaces what logic_ supplied.
  text_->setFocus();
  text_->selectAll();
}

void CBereichstextDlg::Show() {
  for (const Edit edit : kEdits) Field(edit)->setText(ToQString(logic_.Station(edit)));
}

// Show() refreshes all four edits because a change to one end also affects its counterpart. The
// event is passed on, or the edit would miss its own loss of focus.
bool CBereichstextDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut)
    for (const Edit edit : kEdits)
      if (watched == Field(edit)) {
        logic_.SetStation(edit, FromQString(Field(edit)->text()));
        logic_.Leave(edit);
        Show();
      }
  return QDialog::eventFilter(watched, event);
}

// Enter can press OK while an edit still has the focus. No FocusOut has handed its text over then,
// so all of them are taken here.
void CBereichstextDlg::accept() {
  for (const Edit edit : kEdits) logic_.SetStation(edit, FromQString(Field(edit)->text()));
  logic_.SetText(FromQString(text_->text()));
  QDialog::accept();
}

}  // namespace rilvex
