// "Messungskopfdaten bearbeiten": the eight label and value rows of the measurement's
// header data, as the diagram sheets print them.
#pragma once

#include <QDialog>

#include "view/HeaderDialogs.h"

class QLabel;
class QLineEdit;

namespace rilvex {

class CMessungskopfdatenDlg : public QDialog {
  Q_OBJECT
 public:
  CMessungskopfdatenDlg(MessungskopfdatenLogic& logic, QWidget* parent = nullptr);
  // The field of an editable row; nullptr for a row shown read-only.
  QLineEdit* Value(int row) const { return values_[row]; }
  // The text of a row that takes no input; nullptr for an editable row.
  QLabel* ReadOnlyValue(int row) const { return shown_[row]; }
  void accept() override;

 private:
  MessungskopfdatenLogic& logic_;
  QLineEdit* values_[MessungskopfdatenLogic::kRows] = {};
  QLabel* shown_[MessungskopfdatenLogic::kRows] = {};
};

}  // namespace rilvex
