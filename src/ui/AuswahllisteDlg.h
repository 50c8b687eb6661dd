// "Auswahlliste bearbeiten": the entries of one recent list, edited ("Bearbeiten") or
// deleted; the store is saved when it ends with OK.
#pragma once

#include <QDialog>
#include <string>

#include "platform/Prompts.h"
#include "settings/AuswahllisteLogic.h"
#include "settings/RecentVerwaltung.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace rilvex {

class CEintragBearbeitenDlg : public QDialog {
  Q_OBJECT
 public:
  CEintragBearbeitenDlg(EintragBearbeitenLogic& logic, QWidget* parent = nullptr);
  void accept() override;

 private:
  EintragBearbeitenLogic& logic_;
  QLineEdit* fields_[EintragBearbeitenLogic::kFields];
};

class CAuswahllisteDlg : public QDialog {
  Q_OBJECT
 public:
  // `what` names the field whose list is shown.
  CAuswahllisteDlg(AuswahllisteLogic& logic, const QString& what, QWidget* parent = nullptr);
  QTreeWidget* List() const { return list_; }
  // "Eintrag bearbeiten" on the selected row.
  void EditSelected();
  void DeleteSelected();

 private:
  std::vector<int> Selected() const;
  void Refresh();
  void UpdateButtons();

  AuswahllisteLogic& logic_;
  QTreeWidget* list_;
  QPushButton* edit_;
  QPushButton* delete_;
};

// Opens "Auswahlliste bearbeiten" for `list`; on OK the store takes the list and is
// saved. True then.
bool EditRecentList(QWidget* parent, CRecentVerwaltung& recent, Prompts& prompts,
                    const std::string& list, int fieldsPerEntry, const QString& what);

}  // namespace rilvex
