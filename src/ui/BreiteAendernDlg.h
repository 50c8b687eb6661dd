// "Streckenabschnitt bearbeiten": one route section's start, lane width, limit, factor
// k, unit price and road surface, bound to BreiteAendernLogic.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "evaluation/SectionListLogic.h"
#include "platform/Prompts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rilvex {

class CBreiteAendernDlg : public QDialog {
  Q_OBJECT
 public:
  // `clicks`: the two stations last clicked in the diagram, newest first ("%ld" dm or empty).
  CBreiteAendernDlg(BreiteAendernLogic& logic, std::array<std::string, 2> clicks, Prompts& prompts,
                    QWidget* parent = nullptr);

  void accept() override;
  QLineEdit* Field(BreiteAendernLogic::Field field) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TakeFields();
  void ShowFields();
  void UpdateEnabling();

  BreiteAendernLogic& logic_;
  Prompts& prompts_;
  std::array<std::string, 2> clicks_;
  std::array<QLineEdit*, BreiteAendernLogic::kFields> fields_{};
  std::array<QPushButton*, 2> quickFill_{};
  QCheckBox* evaluate_ = nullptr;
  QComboBox* surfaces_ = nullptr;
  std::vector<QWidget*> evaluationWidgets_;
};

}  // namespace rilvex
