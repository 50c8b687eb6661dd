// "Streckenabschnitte bearbeiten": the route sections as a list, edited one at a time
// in "Streckenabschnitt bearbeiten"; bound to BreitenaendernLogic.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "evaluation/SectionListLogic.h"
#include "platform/Profile.h"
#include "platform/Prompts.h"

class QPushButton;
class QTreeWidgetItem;

namespace rilvex {

class CPersistentListCtrl;

class CBreitenaendernDlg : public QDialog {
  Q_OBJECT
 public:
  // `clicks`: the two stations last clicked in the diagram, for the editor's buttons.
  CBreitenaendernDlg(BreitenaendernLogic& logic, std::array<std::string, 2> clicks,
                     Prompts& prompts, Profile* profile = nullptr, QWidget* parent = nullptr);

  CPersistentListCtrl* List() const { return list_; }
  // The sections text of the list, once OK was pressed.
  const std::string& Text() const { return text_; }
  void accept() override;

  void Edit();
  void New();
  void Delete();

 private:
  void Fill(int selectRow);

  BreitenaendernLogic& logic_;
  std::array<std::string, 2> clicks_;
  Prompts& prompts_;
  CPersistentListCtrl* list_;
  std::string text_;
};

}  // namespace rilvex
