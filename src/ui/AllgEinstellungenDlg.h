// "Vorgaben für neue Fahrten" and "Einstellungen für diese Fahrt": the drive settings
// block in one dialog, bound to its engine logic.
#pragma once

#include <QColor>
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "platform/Prompts.h"
#include "settings/AllgEinstellungenLogic.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace rilvex {

class CAllgEinstellungenDlg : public QDialog {
  Q_OBJECT
 public:
  // The colour a colour button asks for, given the current one; nothing when cancelled.
  using ColourChooser =
      std::function<std::optional<QColor>(const QColor& current, QWidget* parent)>;

  CAllgEinstellungenDlg(AllgEinstellungenLogic& logic, Prompts& prompts, QWidget* parent = nullptr);
  // The system colour chooser by default.
  void SetColourChooser(ColourChooser chooser) { chooseColour_ = std::move(chooser); }

  void accept() override;

 private:
  void ShowFields();  // every control from the working copy
  SettingsFields ShownFields() const;
  void ChooseColour(int index);

  AllgEinstellungenLogic& logic_;
  Prompts& prompts_;
  ColourChooser chooseColour_;
  std::array<QWidget*, AllgEinstellungenLogic::kColourCount> swatches_{};
  std::array<QComboBox*, 9> widths_{};
  QLineEdit* leftMargin_;
  QCheckBox* varK_;
  QCheckBox* nummerierung_;
  QCheckBox* metadaten_;
  QCheckBox* displaySpeed_;
  QCheckBox* checkNegativ_;
  QComboBox* nrAuswertung_;
  QComboBox* nrDiagramme_;
  QComboBox* currency_;
  QPushButton* loadDefaults_;
  // The limit, k and unit price of new drives' sections; only for the defaults.
  QLineEdit* defaultLimit_ = nullptr;
  QLineEdit* defaultFactorK_ = nullptr;
  QLineEdit* defaultUnitPrice_ = nullptr;
};

}  // namespace rilvex
