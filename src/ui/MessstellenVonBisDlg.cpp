/*
 * Lets the user choose between an automatic and a typed station range, with each end shown both
 * adjusted and as measured. The range and the choice live in the logic object, which the dialog
 * borrows by reference and which must outlive it. Typed text goes to the logic when a manual field
 * loses focus and again on OK; the focus step also reads the logic's texts back into the fields
 * and renews the measured column.
 */
#include "MessstellenVonBisDlg.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "qt/QtText.h"

namespace rilvex {

namespace {

// Builds one station field. The parent owns it, so the dialog never deletes its fields itself.
QLineEdit* StationEdit(const QString& name, bool readOnly, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(readOnly);
  edit->setAlignment(Qt::AlignRight);
  edit->setMinimumWidth(110);
  return edit;
}

}  // namespace

CMessstellenVonBisDlg::CMessstellenVonBisDlg(MessstellenVonBisLogic& logic, QWidget* parent)
    : QDialog(parent), logic_(logic) {
  setWindowTitle(QStringLiteral("darzustellende Messstellen"));
  automatic_ = new QRadioButton(QStringLiteral("automatisch"), this);
  automatic_->setObjectName(QStringLiteral("radio1301"));
  manual_ = new QRadioButton(QStringLiteral("manuell"), this);
  manual_->setObjectName(QStringLiteral("radio1302"));
  automaticFrom_ = StationEdit(QStringLiteral("edit1040"), true, this);
  automaticTo_ = StationEdit(QStringLiteral("edit1043"), true, this);
  manualFrom_ = StationEdit(QStringLiteral("edit1008"), false, this);
  manualTo_ = StationEdit(QStringLiteral("edit1042"), false, this);
  measuredAutomaticFrom_ = StationEdit(QStringLiteral("edit1041"), true, this);
  measuredAutomaticTo_ = StationEdit(QStringLiteral("edit1045"), true, this);
  measuredManualFrom_ = StationEdit(QStringLiteral("edit1010"), true, this);
  measuredManualTo_ = StationEdit(QStringLiteral("edit1044"), true, this);
  // The automatic range is put into its fields once, here; later updates touch only the manual
  // fields and the measured column.
  automaticFrom_->setText(ToQString(logic_.AutomaticFrom()));
  automaticTo_->setText(ToQString(logic_.AutomaticTo()));
  manualFrom_->setText(ToQString(logic_.ManualFrom()));
  manualTo_->setText(ToQString(logic_.ManualTo()));
  // Only the two typed fields are watched, since the other six are read-only.
  for (QLineEdit* edit : {manualFrom_, manualTo_}) edit->installEventFilter(this);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Station [m] nach Anpassung"), this), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Station [m] lt. Messfahrt"), this), 0, 3);
  grid->addWidget(automatic_, 1, 0, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("von:"), this), 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("bis:"), this), 2, 1);
  grid->addWidget(automaticFrom_, 1, 2);
  grid->addWidget(automaticTo_, 2, 2);
  grid->addWidget(measuredAutomaticFrom_, 1, 3);
  grid->addWidget(measuredAutomaticTo_, 2, 3);
  grid->addWidget(manual_, 3, 0, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("von:"), this), 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("bis:"), this), 4, 1);
  grid->addWidget(manualFrom_, 3, 2);
  grid->addWidget(manualTo_, 4, 2);
  grid->addWidget(measuredManualFrom_, 3, 3);
  grid->addWidget(measuredManualTo_, 4, 3);

  auto* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);

  (logic_.AutomaticSelected() ? automatic_ : manual_)->setChecked(true);
  // Connected after the initial setChecked, so building the dialog does not write the choice back
  // to the logic. Watching one button is enough: radio buttons with the same parent exclude each
  // other, so choosing "manuell" toggles this one off and arrives here as false.
  connect(automatic_, &QRadioButton::toggled, this, [this](bool on) {
    logic_.SelectAutomatic(on);
    UpdateEnabling();
  });
  UpdateEnabling();
  ShowAsMeasured();
}

// Reads the choice from the logic, not from the buttons, so the toggled handler has to call
// SelectAutomatic first. The measured fields stay enabled in both modes.
void CMessstellenVonBisDlg::UpdateEnabling() {
  const bool automatic = logic_.AutomaticSelected();
  automaticFrom_->setEnabled(automatic);
  automaticTo_->setEnabled(automatic);
  manualFrom_->setEnabled(!automatic);
  manualTo_->setEnabled(!automatic);
}

// Converts the logic's texts, not those in the fields, so a typed station shows up here only after
// it has been passed to SetManualFrom or SetManualTo.
void CMessstellenVonBisDlg::ShowAsMeasured() {
  measuredAutomaticFrom_->setText(ToQString(logic_.AsMeasured(logic_.AutomaticFrom())));
  measuredAutomaticTo_->setText(ToQString(logic_.AsMeasured(logic_.AutomaticTo())));
  measuredManualFrom_->setText(ToQString(logic_.AsMeasured(logic_.ManualFrom())));
  measuredManualTo_->setText(ToQString(logic_.AsMeasured(logic_.ManualTo())));
}

bool CMessstellenVonBisDlg::eventFilter(QObject* watched, QEvent* event) {
  // Leaving either field passes on both texts before ManualFocusLost, so the logic sees the
  // current pair. Both are then read back, because the logic holds the valid wording from then on,
  // and the measured column follows last.
  if (event->type() == QEvent::FocusOut && (watched == manualFrom_ || watched == manualTo_)) {
    logic_.SetManualFrom(FromQString(manualFrom_->text()));
    logic_.SetManualTo(FromQString(manualTo_->text()));
    logic_.ManualFocusLost();
    manualFrom_->setText(ToQString(logic_.ManualFrom()));
    manualTo_->setText(ToQString(logic_.ManualTo()));
    ShowAsMeasured();
  }
  // The event is passed on, so that the line edit still handles its own loss of focus.
  return QDialog::eventFilter(watched, event);
}

// Enter can close the dialog while a manual field still has the focus, so the last typing may not
// have gone through eventFilter yet. Both texts are therefore copied here, before the base class
// ends the dialog.
void CMessstellenVonBisDlg::accept() {
  logic_.SetManualFrom(FromQString(manualFrom_->text()));
  logic_.SetManualTo(FromQString(manualTo_->text()));
  QDialog::accept();
}

}  // namespace rilvex
