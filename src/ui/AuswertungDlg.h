// The exceedance list "Auswertung Überschreitungen und Abzüge": review the exceedances,
// edit their remarks, take remark and considered flag over from the row above (F7),
// count an exceedance or leave it out (check column, Space, context menu), edit
// excluded ranges, see the totals, save the evaluation as tables.
#pragma once

#include <QDialog>
#include <vector>

#include "document/RilvexDoc.h"
#include "evaluation/ExceedanceListLogic.h"
#include "platform/Profile.h"
#include "platform/Prompts.h"

class QLabel;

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
  // Space and the context menu: "berücksichtigt" toggled for the selected rows; the
  // check column for one row. Stored at once, as F7 is.
  void ToggleConsidered();
  void SetConsidered(int i, bool considered);
  // The selected rows, in list order.
  std::vector<int> SelectedRows() const;
  // The note on sections without k or unit price (hidden without one) and the totals.
  QLabel* MissingPriceNote() const { return missingPrice_; }
  QLabel* Totals() const { return totals_; }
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
  void ShowContextMenu(const QPoint& pos);
  // After a change of what counts: stored, the totals and the note again.
  void Changed();
  void ShowTotals();

  CRilvexDoc& doc_;
  Profile& profile_;
  Prompts& prompts_;
  ExceedanceListLogic logic_;
  CPersistentListCtrl* list_;
  QLabel* missingPrice_;
  QLabel* totals_;
};

}  // namespace rilvex
