// "darzustellende Messstellen": the shown station range, the drive's full range or one
// typed by the user.
#pragma once

#include <QDialog>

#include "measurement/AdjustmentDialogs.h"

class QLineEdit;
class QRadioButton;

namespace rilvex {

class CMessstellenVonBisDlg : public QDialog {
  Q_OBJECT
 public:
  CMessstellenVonBisDlg(MessstellenVonBisLogic& logic, QWidget* parent = nullptr);

  void accept() override;  // the typed texts reach the logic first

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateEnabling();
  void ShowAsMeasured();

  MessstellenVonBisLogic& logic_;
  QRadioButton* automatic_;
  QRadioButton* manual_;
  QLineEdit* automaticFrom_;
  QLineEdit* automaticTo_;
  QLineEdit* manualFrom_;
  QLineEdit* manualTo_;
  QLineEdit* measuredAutomaticFrom_;
  QLineEdit* measuredAutomaticTo_;
  QLineEdit* measuredManualFrom_;
  QLineEdit* measuredManualTo_;
};

}  // namespace rilvex
