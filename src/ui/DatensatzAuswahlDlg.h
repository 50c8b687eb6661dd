// "Datensatz auswählen": picks one entry of a recent list, for a block of fields.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "platform/Prompts.h"
#include "settings/RecentVerwaltung.h"

class QListWidget;

namespace rilvex {

class CDatensatzAuswahlDlg : public QDialog {
  Q_OBJECT
 public:
  // `list` of `recent`, whose entries hold `fieldsPerEntry` fields; `what` names it.
  CDatensatzAuswahlDlg(CRecentVerwaltung& recent, Prompts& prompts, std::string list,
                       int fieldsPerEntry, const QString& what, QWidget* parent = nullptr);
  QListWidget* List() const { return entries_; }
  // After OK: the chosen entry.
  const std::optional<std::string>& Chosen() const { return chosen_; }
  void accept() override;

 private:
  void Refresh();

  CRecentVerwaltung& recent_;
  Prompts& prompts_;
  std::string list_;
  int fieldsPerEntry_;
  QString what_;
  QListWidget* entries_;
  std::optional<std::string> chosen_;
};

}  // namespace rilvex
