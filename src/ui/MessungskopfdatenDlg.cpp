#include "MessungskopfdatenDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "qt/QtText.h"

namespace rilvex {

CMessungskopfdatenDlg::CMessungskopfdatenDlg(MessungskopfdatenLogic& logic, QWidget* parent)
    : QDialog(parent), logic_(logic) {
  setWindowTitle(QStringLiteral("Messungskopfdaten bearbeiten"));
  static constexpr int kLabelIds[MessungskopfdatenLogic::kRows] = {1069, 1070, 1071, 1072,
                                                                   1073, 1074, 1075, 1076};
  static constexpr int kValueIds[MessungskopfdatenLogic::kRows] = {1068, 1004, 1040, 1041,
                                                                   1042, 1043, 1044, 1045};
  auto* grid = new QGridLayout;
  for (int row = 0; row < MessungskopfdatenLogic::kRows; ++row) {
    const QString labelText = ToQString(logic_.Label(row));
    auto* label = new QLineEdit(labelText, this);
    label->setObjectName(QStringLiteral("edit%1").arg(kLabelIds[row]));
    label->setReadOnly(true);
    label->setAlignment(Qt::AlignRight);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAccessibleName(QStringLiteral("Bezeichnung %1").arg(row + 1));
    auto* value = new QLineEdit(ToQString(logic_.Value(row)), this);
    value->setObjectName(QStringLiteral("edit%1").arg(kValueIds[row]));
    value->setReadOnly(!MessungskopfdatenLogic::Editable(row));
    value->setMinimumWidth(320);
    const QString name = labelText.trimmed();
    value->setAccessibleName(name.isEmpty() ? QStringLiteral("Wert %1").arg(row + 1) : name);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    values_[row] = value;
  }
  auto* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

void CMessungskopfdatenDlg::accept() {
  for (int row = 0; row < MessungskopfdatenLogic::kRows; ++row)
    logic_.SetValue(row, FromQString(values_[row]->text()));
  QDialog::accept();
}

}  // namespace rilvex
