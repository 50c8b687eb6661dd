// The information dialog "Info über Rilvex".
#pragma once

#include <QDialog>

namespace rilvex {

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace rilvex
