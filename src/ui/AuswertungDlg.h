// The exceedance list "Auswertung Überschreitungen und Abzüge": review the exceedances,
// edit their remarks, take remark and considered flag over from the row above (F7),
// edit excluded ranges, save the evaluation as tables.
#pragma once

#include <QDialog>

#include "document/RilvexDoc.h"
#include "evaluation/ExceedanceListLogic.h"
#include "platform/Profile.h"
#include "platform/Prompts.h"

namespace rilvex {

class CPersistentListCtrl;

class CAuswertungDlg : public QDialog {
  Q_OBJECT
 public:
  CAuswertungDlg(CRilvexDoc& doc, Profile& profile, Prompts& prompts, QWidget* parent = nullptr);

  CPersistentListCtrl* List() const { return list_; }
  const ExceedanceListLogic& Logic() const { return logic_; }
  // What a double-click on row i does; F7 on row i.
  void OpenRow(int i);
  void TakeFromRowAbove(int i);
  // Both tables into the folder; false, and told, when one cannot be written.
  bool SaveTables(const QString& folder);
  // Closing by any way writes the considered flags and remarks back and stores them.
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill();
  void ShowRow(int i);
  void ChooseFolderAndSave();

  CRilvexDoc& doc_;
  Profile& profile_;
  Prompts& prompts_;
  ExceedanceListLogic logic_;
  CPersistentListCtrl* list_;
};

}  // namespace rilvex
