/*
 * Lays out the header data as a grid with one caption and one value per row, and writes the edited
 * values back on OK. The logic object supplies the texts and decides which rows can be edited.
 * Each row fills exactly one of two arrays, values_ for a line edit or shown_ for a label, and the
 * null entries tell the kinds apart later. The logic is borrowed and must outlive the dialog.
 */
#include "MessungskopfdatenDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "qt/QtText.h"

namespace rilvex {

CMessungskopfdatenDlg::CMessungskopfdatenDlg(MessungskopfdatenLogic& logic, QWidget* parent)
    : QDialog(parent), logic_(logic) {
  setWindowTitle(QStringLiteral("Messungskopfdaten bearbeiten"));
  // Both id tables are indexed by row and only form the object names, so their order has to follow
  // the logic's rows.
  static constexpr int kLabelIds[MessungskopfdatenLogic::kRows] = {1069, 1070, 1071, 1072,
                                                                   1073, 1074, 1075, 1076};
  static constexpr int kValueIds[MessungskopfdatenLogic::kRows] = {1068, 1004, 1040, 1041,
                                                                   1042, 1043, 1044, 1045};
  auto* grid = new QGridLayout;
  // What takes no input is a label: it looks so, takes no focus and is not announced as
  // an edit field.
  const auto readOnly = [this](const QString& text, const QString& name, Qt::Alignment align) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
  };
  for (int row = 0; row < MessungskopfdatenLogic::kRows; ++row) {
    const QString labelText = ToQString(logic_.Label(row));
    // The caption is shown as it is, but trimmed for assistive technology. If nothing remains, the
    // row number stands in: an empty caption in row 2 gives "Bezeichnung 3" and "Wert 3".
    const QString name = labelText.trimmed();
    QLabel* label =
        readOnly(labelText, QStringLiteral("text%1").arg(kLabelIds[row]), Qt::AlignRight);
    label->setAccessibleName(name.isEmpty() ? QStringLiteral("Bezeichnung %1").arg(row + 1) : name);
    grid->addWidget(label, row, 0);
    const QString fieldName = name.isEmpty() ? QStringLiteral("Wert %1").arg(row + 1) : name;
    const QString valueText = ToQString(logic_.Value(row));
    if (MessungskopfdatenLogic::Editable(row)) {
      auto* value = new QLineEdit(valueText, this);
      value->setObjectName(QStringLiteral("edit%1").arg(kValueIds[row]));
      value->setMinimumWidth(320);
      value->setAccessibleName(fieldName);
      // Ties the caption to its field, so that a mnemonic in the caption would move the focus
      // there.
      label->setBuddy(value);
      grid->addWidget(value, row, 1);
      // Filled only for editable rows; accept() relies on the others staying null.
      values_[row] = value;
    } else {
      QLabel* value =
          readOnly(valueText, QStringLiteral("text%1").arg(kValueIds[row]), Qt::AlignLeft);
      value->setFrameShape(QFrame::StyledPanel);
      value->setAccessibleName(fieldName);
      value->setAccessibleDescription(QStringLiteral("schreibgeschützt: %1").arg(valueText));
      grid->addWidget(value, row, 1);
      shown_[row] = value;
    }
  }
  auto* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

void CMessungskopfdatenDlg::accept() {
  // Read-only rows have no line edit and are skipped, so their values in the logic stay untouched.
  // This is the only place that writes to the logic; cancelling leaves it as it was.
  for (int row = 0; row < MessungskopfdatenLogic::kRows; ++row)
    if (values_[row]) logic_.SetValue(row, FromQString(values_[row]->text()));
  QDialog::accept();
}

}  // namespace rilvex
