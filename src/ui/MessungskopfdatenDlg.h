// "Messungskopfdaten bearbeiten": the eight label and value rows of the measurement's
// header data, as the diagram sheets print them.
#pragma once

#include <QDialog>

#include "view/HeaderDialogs.h"

class QLineEdit;

namespace rilvex {

class CMessungskopfdatenDlg : public QDialog {
  Q_OBJECT
 public:
  CMessungskopfdatenDlg(MessungskopfdatenLogic& logic, QWidget* parent = nullptr);
  QLineEdit* Value(int row) const { return values_[row]; }
  void accept() override;

 private:
  MessungskopfdatenLogic& logic_;
  QLineEdit* values_[MessungskopfdatenLogic::kRows];
};

}  // namespace rilvex
