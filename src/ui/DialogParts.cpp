/*
 * Makes the button box and the captioned grid row that dialogs share, both tied into Qt's parent
 * ownership.
 */
#include "DialogParts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace rilvex {

QDialogButtonBox* OkCancelButtons(QDialog* dialog, bool okDefault) {
  auto* buttons = new QDialogButtonBox(dialog);
  // Each button brings its own text; the role alone decides whether accepted or rejected fires.
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  if (okDefault) ok->setDefault(true);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

QLabel* AddLabelledRow(QGridLayout* grid, int row, const QString& caption, QWidget* field,
                       Qt::Alignment captionAlignment) {
  auto* label = new QLabel(caption, field->parentWidget());
  // The buddy link turns an ampersand in the caption into a shortcut to the field.
  label->setBuddy(field);
  grid->addWidget(label, row, 0, captionAlignment);
  grid->addWidget(field, row, 1);
  return label;
}

}  // namespace rilvex
