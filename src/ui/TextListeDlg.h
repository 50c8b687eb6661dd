// Dialogs 187 "Freie Texte bearbeiten", 188 "Bereichstexte bearbeiten" and 131
// "Messungskommentare bearbeiten [m]": 18 rows of the text table at a time, paged by six
// buttons, each row with its stations, its display group with a colour swatch, and its
// text.
#pragma once

#include <QDialog>
#include <array>
#include <vector>

#include "settings/FahrtEinstellungen.h"
#include "view/TextBoxes.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace rilvex {

class CTextListeDlg : public QDialog {
  Q_OBJECT
 public:
  CTextListeDlg(TextListLogic& logic, const FahrtEinstellungen& settings,
                QWidget* parent = nullptr);

  void accept() override;

  // The widgets of visible row i (0 to 17), for the tests.
  struct RowWidgets {
    QLineEdit* station = nullptr;
    QLineEdit* to = nullptr;  // range texts
    QLineEdit* inFile = nullptr;
    QLineEdit* toInFile = nullptr;  // range texts
    QComboBox* group = nullptr;
    QLabel* swatch = nullptr;
    QLineEdit* text = nullptr;
  };
  const RowWidgets& Row(int i) const { return rows_[static_cast<std::size_t>(i)]; }
  QToolButton* PageButton(TextListLogic::PageButton button) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show();   // the table's visible rows into the widgets
  void Store();  // the widgets into the table's visible rows
  void Paint(std::size_t row);

  TextListLogic& logic_;
  const FahrtEinstellungen& settings_;
  std::array<RowWidgets, TextListLogic::kVisibleRows> rows_{};
  std::vector<QToolButton*> paging_;
};

}  // namespace rilvex
