// "Korrekturwert für die Messwerte": a value from -2.0 to 2.0 mm added to every measured
// value.
#pragma once

#include <QDialog>

#include "measurement/AdjustmentDialogs.h"

class QComboBox;

namespace rilvex {

class CMesswertkorrekturDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CMesswertkorrekturDlg(int calibration, QWidget* parent = nullptr);
  // The value to store, 0.1 mm.
  int Value() const;

 private:
  QComboBox* values_;
};

}  // namespace rilvex
