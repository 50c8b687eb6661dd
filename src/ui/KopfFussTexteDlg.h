// "Kopf- und Fußtexte ": the 27 header and footer fields of the printed evaluation, with
// the drop-downs of their recent lists, the choice of a stored client, contractor or
// project block, and the texts of another measurement taken into the empty fields.
#pragma once

#include <QDialog>
#include <array>

#include "platform/Profile.h"
#include "platform/Prompts.h"
#include "settings/RecentVerwaltung.h"
#include "view/HeaderDialogs.h"

class QComboBox;
class QLineEdit;

namespace rilvex {

class CKopfFussTexteDlg : public QDialog {
  Q_OBJECT
 public:
  CKopfFussTexteDlg(KopfFussTexteLogic& logic, CRecentVerwaltung& recent, Profile& profile,
                    Prompts& prompts, QWidget* parent = nullptr);

  // The widget of field i: a QLineEdit, or an editable QComboBox for a field with a list.
  QWidget* FieldWidget(int i) const { return widgets_[static_cast<std::size_t>(i)]; }
  // "Auswahl" of a block: the selection, and the chosen entry into its fields.
  void ChooseGroup(KopfFussTexteLogic::Group group);
  // "Daten aus .zi4-Datei einer anderen Messung übernehmen" with the file chosen.
  void TakeFrom(const QString& zi4);
  // "Auswahlliste bearbeiten ..." for the list of the field that had the focus last.
  void EditListOfField(int field);
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ToLogic();
  void FromLogic();
  QString FieldLabel(int i) const;

  KopfFussTexteLogic& logic_;
  CRecentVerwaltung& recent_;
  Profile& profile_;
  Prompts& prompts_;
  std::array<QWidget*, KopfFussTexteLogic::kFields> widgets_{};
  int lastField_ = 0;
};

}  // namespace rilvex
