// Dialog 154 "freien Text einfügen": the station both ways and the text of a new free
// text.
#pragma once

#include <QDialog>

#include "view/TextBoxes.h"

class QLineEdit;

namespace rilvex {

class CFreierTextDlg : public QDialog {
  Q_OBJECT
 public:
  CFreierTextDlg(FreierTextLogic& logic, QWidget* parent = nullptr);

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FreierTextLogic& logic_;
  QLineEdit* adjusted_;  // 1031
  QLineEdit* inFile_;    // 1032
  QLineEdit* text_;      // 1040
};

}  // namespace rilvex
