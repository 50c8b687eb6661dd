// The dialogs of opening and detection: "Datenanpassungen" at the first opening of a
// file, "Automatische Erkennung", "Bereich ohne Überschreitungsauswertung" and the wait
// window "Moment bitte ...". Each binds its engine logic to widgets.
#pragma once

#include <QDialog>
#include <QProgressBar>
#include <optional>

#include "evaluation/Detection.h"
#include "evaluation/Exceedances.h"
#include "measurement/AdjustmentDialogs.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace rilvex {

class CVorabanpassungenDlg : public QDialog {
  Q_OBJECT
 public:
  CVorabanpassungenDlg(VorabanpassungenLogic& logic, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refresh();

  VorabanpassungenLogic& logic_;
  QCheckBox* adjust_;
  QLineEdit* newStart_;
  QLabel* newEnd_;
  QCheckBox* ascending_;
  QCheckBox* reverse_;
  QLabel* startLabel_;
  QLabel* endLabel_;
  QLabel* adjustedStart_;
  QLabel* adjustedEnd_;
  QLabel* caption_;
};

class CDetectionDlg : public QDialog {
  Q_OBJECT
 public:
  CDetectionDlg(const DetectionChoice& initial, QWidget* parent = nullptr);
  DetectionChoice Choice() const;
  void SetMode(DetectionMode mode);

 private:
  QButtonGroup* modes_;
  QLineEdit* troughLimit_;
};

class CExcludedRangeDlg : public QDialog {
  Q_OBJECT
 public:
  // `editing` shows the delete box.
  CExcludedRangeDlg(const ExcludedRangeTexts& texts, bool editing, QWidget* parent = nullptr);
  QString From() const;
  QString To() const;
  QString Remark() const;
  bool Delete() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* from_;
  QLineEdit* to_;
  QPlainTextEdit* remark_;
  QCheckBox* delete_;
  QPushButton* ok_;
};

// Shown while a file opens.
class CSplashDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSplashDlg(QWidget* parent = nullptr);
  // Shows how far the open has come and lets the button be pressed; false once it was.
  bool Step(int percent);

 private:
  QProgressBar* bar_;
  bool cancelled_ = false;
};

}  // namespace rilvex
