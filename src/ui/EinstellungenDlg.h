// "Überschriften bearbeiten": the three lines under the headline of the diagram pages.
#pragma once

#include <QDialog>

#include "document/UeberschriftenLogic.h"
#include "platform/Profile.h"
#include "platform/Prompts.h"
#include "settings/RecentVerwaltung.h"

class QComboBox;

namespace rilvex {

class CEinstellungenDlg : public QDialog {
  Q_OBJECT
 public:
  CEinstellungenDlg(UeberschriftenLogic& logic, CRecentVerwaltung& recent, Profile& profile,
                    Prompts& prompts, QWidget* parent = nullptr);
  QComboBox* Line(int i) const { return lines_[i]; }
  // "Daten aus .zi4-Datei einer anderen Messung übernehmen" with the file chosen.
  void TakeFrom(const QString& zi4);
  // "Auswahlliste bearbeiten ..." for line i.
  void EditListOfLine(int i);
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ToLogic();
  void FromLogic();

  UeberschriftenLogic& logic_;
  CRecentVerwaltung& recent_;
  Profile& profile_;
  Prompts& prompts_;
  QComboBox* lines_[UeberschriftenLogic::kLines];
  int lastLine_ = 0;
};

}  // namespace rilvex
