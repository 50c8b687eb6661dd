/*
 * Edits the two stations and the text of one free text through FreierTextLogic, which is held by
 * reference and must outlive the dialog. Leaving a station edit hands its text to the logic and
 * shows the other station as the logic then gives it. OK copies all three edits into the logic.
 */
#include "FreierTextDlg.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "qt/QtText.h"

namespace rilvex {

CFreierTextDlg::CFreierTextDlg(FreierTextLogic& logic, QWidget* parent)
    : QDialog(parent), logic_(logic) {
  setWindowTitle(QStringLiteral("freien Text einfügen"));
  adjusted_ = new QLineEdit(ToQString(logic_.Adjusted()), this);
  inFile_ = new QLineEdit(ToQString(logic_.InFile()), this);
  text_ = new QLineEdit(ToQString(logic_.Text()), this);
  adjusted_->setObjectName(QStringLiteral("edit1031"));
  inFile_->setObjectName(QStringLiteral("edit1032"));
  text_->setObjectName(QStringLiteral("edit1040"));
  text_->setMinimumWidth(320);
  // The text edit is left out: it affects no other edit and is read in accept() alone.
  for (QLineEdit* edit : {adjusted_, inFile_}) edit->installEventFilter(this);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Station [m] nach Anpassung:"), adjusted_);
  form->addRow(QStringLiteral("Station [m] lt. Messfahrt:"), inFile_);
  form->addRow(QStringLiteral("Text:"), text_);
  auto* buttons = OkCancelButtons(this, true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  text_->setFocus();
  text_->selectAll();
}

bool CFreierTextDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == adjusted_) {
      // The typed text must reach the logic before LeaveAdjusted(), because InFile() is read back
      // right after it.
      logic_.SetAdjusted(FromQString(adjusted_->text()));
      logic_.LeaveAdjusted();
      inFile_->setText(ToQString(logic_.InFile()));
    } else if (watched == inFile_) {
      logic_.SetInFile(FromQString(inFile_->text()));
      logic_.LeaveInFile();
      adjusted_->setText(ToQString(logic_.Adjusted()));
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CFreierTextDlg::accept() {
  logic_.SetAdjusted(FromQString(adjusted_->text()));
  logic_.SetInFile(FromQString(inFile_->text()));
  logic_.SetText(FromQString(text_->text()));
  QDialog::accept();
}

}  // namespace rilvex
