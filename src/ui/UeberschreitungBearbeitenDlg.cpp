/*
 * Edits the remark of one exceedance and offers the recently used remarks for reuse. The
 * constructor reads the recent remarks from the profile and hands them to the logic object,
 * through which the two arrow buttons step. Only OK forms the result and writes the recent remarks
 * back; after Cancel the profile is unchanged and Remark() is empty.
 */
#include "UeberschreitungBearbeitenDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "qt/QtText.h"

namespace rilvex {

namespace {

// The edit field ends its lines with LF alone.
QString FieldText(const std::string& withCrLf) {
  QString text = ToQString(withCrLf);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

}  // namespace

CUeberschreitungBearbeitenDlg::CUeberschreitungBearbeitenDlg(const QString& station,
                                                             const std::string& remark,
                                                             bool printInDiagram, Profile& profile,
                                                             QWidget* parent)
    : QDialog(parent),
      profile_(profile),
      logic_(remark, profile.GetString(kRecentRemarksSection, kRecentRemarksKey, "")) {
  setWindowTitle(QStringLiteral("Überschreitung"));
  auto* stationField = new QLineEdit(station, this);
  stationField->setObjectName(QStringLiteral("station"));
  stationField->setReadOnly(true);
  remark_ = new QPlainTextEdit(FieldText(logic_.InitialText()), this);
  remark_->setObjectName(QStringLiteral("remark"));
  // Tab moves on to the next control; by default the field would insert a tab character into the
  // remark.
  remark_->setTabChangesFocus(true);
  remark_->setAccessibleName(QStringLiteral("Bemerkung (erscheint im Ausdruck):"));

  auto* up =
      new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("rauf"), this);
  auto* down =
      new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("runter"), this);
  up->setObjectName(QStringLiteral("up"));
  down->setObjectName(QStringLiteral("down"));
  // Push buttons in a dialog are auto-default unless told otherwise, so Enter could press one of
  // these and replace the text in the field.
  up->setAutoDefault(false);
  down->setAutoDefault(false);
  connect(up, &QPushButton::clicked, this, [this] { Show(logic_.Up()); });
  connect(down, &QPushButton::clicked, this, [this] { Show(logic_.Down()); });

  printInDiagram_ = new QCheckBox(
      QStringLiteral("Druck auch im Diagramm (die max. 15  ersten Zeichen der 1. Zeile)"), this);
  printInDiagram_->setObjectName(QStringLiteral("printInDiagram"));
  printInDiagram_->setChecked(printInDiagram);
  // Kept from the form, never shown: the considered flag is taken over with F7 in the list.
  auto* notConsidered = new QCheckBox(QStringLiteral("nicht berücksichtigen"), this);
  notConsidered->setVisible(false);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Station [m]:"), stationField);
  auto* recent = new QHBoxLayout;
  recent->addWidget(up);
  recent->addWidget(down);
  recent->addWidget(new QLabel(QStringLiteral("Die max. 10 letzten Einträge"), this));
  recent->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral("Bemerkung (erscheint im Ausdruck):"), this));
  layout->addWidget(remark_);
  layout->addLayout(recent);
  layout->addWidget(printInDiagram_);
  layout->addWidget(notConsidered);
  auto* buttons = OkCancelButtons(this);
  layout->addWidget(buttons);
  resize(460, 300);
}

// Without an entry the field keeps what it holds, typed text included; with one, the whole text is
// replaced.
void CUeberschreitungBearbeitenDlg::Show(const std::optional<std::string>& entry) {
  if (entry) remark_->setPlainText(FieldText(*entry));
}

// Reads the check box itself, so unlike Remark() it does not depend on accept() having run.
bool CUeberschreitungBearbeitenDlg::PrintInDiagram() const { return printInDiagram_->isChecked(); }

void CUeberschreitungBearbeitenDlg::accept() {
  // The result comes first because the new list of recent remarks is built from it, and both are
  // done before the base class closes the dialog and the caller reads Remark(). The field hands
  // over its lines separated by LF alone, and Result() makes the stored form from them.
  result_ = RemarkEditorLogic::Result(FromQString(remark_->toPlainText()));
  profile_.SetString(kRecentRemarksSection, kRecentRemarksKey, logic_.NewRecent(result_));
  QDialog::accept();
}

}  // namespace rilvex
