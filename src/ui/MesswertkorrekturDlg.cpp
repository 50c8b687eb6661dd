/*
 * Offers the possible correction values in a combo box and converts the chosen entry back into the
 * number to store. Entries, preselection and conversion all come from MesswertkorrekturLogic, and
 * the combo box index is what links them, so the entries must stay in the order the logic gives
 * them.
 */
#include "MesswertkorrekturDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "qt/QtText.h"

namespace rilvex {

CMesswertkorrekturDlg::CMesswertkorrekturDlg(int calibration, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Korrekturwert für die Messwerte"));
  values_ = new QComboBox(this);
  values_->setObjectName(QStringLiteral("list1108"));
  values_->setAccessibleName(QStringLiteral("Korrekturwert"));
  // Fixed pitch, so that the signs and decimal points of the entries line up.
  values_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  for (const std::string& entry : MesswertkorrekturLogic::Entries())
    values_->addItem(ToQString(entry));
  const MesswertkorrekturLogic logic(calibration);
  // Adding the first entry makes Qt select it. The explicit -1 clears that when the logic has no
  // entry to preselect, so the box starts empty instead of suggesting a value.
  values_->setCurrentIndex(logic.Preselected().value_or(-1));

  auto* row = new QHBoxLayout;
  row->addWidget(values_);
  row->addWidget(new QLabel(QStringLiteral("mm"), this));
  row->addStretch();
  auto* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(
      new QLabel(QStringLiteral("Der ausgewählte Wert wird zum Messwert addiert."), this));
  layout->addWidget(new QLabel(
      QStringLiteral("Eine ggf. bereits durchgeführte Überschreitungsermittlung muss wiederholt "
                     "werden."),
      this));
  layout->addWidget(buttons);
}

// Can be read after the dialog has closed, as it needs only the combo box. With nothing selected
// the index is -1, which goes to the logic as an empty optional.
int CMesswertkorrekturDlg::Value() const {
  const int index = values_->currentIndex();
  return MesswertkorrekturLogic::Ok(index < 0 ? std::nullopt : std::optional<int>(index));
}

}  // namespace rilvex
