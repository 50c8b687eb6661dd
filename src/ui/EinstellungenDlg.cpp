/*
 * Edits the lines under the heading in editable combo boxes, whose contents move to and from the
 * logic object as a whole set. ToLogic collects the typed texts and FromLogic rebuilds the boxes.
 * Importing and list editing call ToLogic first, because the rebuild would otherwise wipe out what
 * was typed. The logic thus may receive texts before OK, and Abbrechen does not restore the
 * earlier ones.
 */
#include "EinstellungenDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AuswahllisteDlg.h"
#include "DialogParts.h"
#include "qt/QtText.h"

namespace rilvex {

CEinstellungenDlg::CEinstellungenDlg(UeberschriftenLogic& logic, CRecentVerwaltung& recent,
                                     Profile& profile, Prompts& prompts, QWidget* parent)
    : QDialog(parent), logic_(logic), recent_(recent), profile_(profile), prompts_(prompts) {
  setWindowTitle(QStringLiteral("Überschriften bearbeiten"));
  auto* group = new QGroupBox(QStringLiteral("Zeilen unter der Überschrift"), this);
  auto* grid = new QGridLayout(group);
  for (int i = 0; i < UeberschriftenLogic::kLines; ++i) {
    const QString label = QStringLiteral("%1. Zeile:").arg(i + 1);
    auto* combo = new QComboBox(this);
    combo->setEditable(true);
    // Enter does not add the typed text to the drop-down list, whose entries come from the logic
    // alone.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setObjectName(QStringLiteral("combo%1").arg(1108 + i));
    combo->setAccessibleName(label);
    combo->lineEdit()->setAccessibleName(label);
    combo->setMinimumWidth(480);
    // The focus may land on the box or on its inner line edit, so both are watched.
    combo->installEventFilter(this);
    combo->lineEdit()->installEventFilter(this);
    AddLabelledRow(grid, i, label, combo);
    lines_[i] = combo;
  }

  auto* take = new QPushButton(
      QStringLiteral("Daten aus .zi4-Datei einer anderen Messung übernehmen"), this);
  take->setObjectName(QStringLiteral("button1098"));
  connect(take, &QPushButton::clicked, this, [this] {
    const QString start =
        ToQString(UeberschriftenLogic::ImportFolder(profile_, FromQString(QDir::currentPath())));
    QFileDialog dialog(this, QStringLiteral("Bitte .zi4-Datei mit den gewünschten Daten auswählen"),
                       start, QStringLiteral("Rilvex4 .zi4-Datei (*.zi4)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("zi4"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      TakeFrom(dialog.selectedFiles().first());
  });
  auto* editList = new QPushButton(QStringLiteral("Auswahlliste bearbeiten ..."), this);
  editList->setToolTip(QStringLiteral("Die Auswahlliste der zuletzt gewählten Zeile"));
  connect(editList, &QPushButton::clicked, this, [this] { EditListOfLine(lastLine_); });

  auto* buttons = OkCancelButtons(this);
  auto* row = new QHBoxLayout;
  row->addWidget(take);
  row->addWidget(editList);
  row->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(row);
  layout->addWidget(buttons);
  FromLogic();
}

void CEinstellungenDlg::ToLogic() {
  for (int i = 0; i < UeberschriftenLogic::kLines; ++i)
    logic_.SetLine(i, FromQString(lines_[i]->currentText()));
}

void CEinstellungenDlg::FromLogic() {
  for (int i = 0; i < UeberschriftenLogic::kLines; ++i) {
    lines_[i]->clear();
    for (const std::string& entry : logic_.Choices(i)) lines_[i]->addItem(ToQString(entry));
    // Must follow the filling: the first entry added to an empty box becomes its current text and
    // would stand in place of the line's own.
    lines_[i]->setEditText(ToQString(logic_.Line(i)));
  }
}

void CEinstellungenDlg::TakeFrom(const QString& zi4) {
  ToLogic();
  // A failed import leaves the boxes untouched.
  if (logic_.ImportFrom(PathFromQString(zi4), profile_)) FromLogic();
}

void CEinstellungenDlg::EditListOfLine(int i) {
  ToLogic();
  if (EditRecentList(this, recent_, prompts_, std::string(UeberschriftenLogic::RecentList(i)), 1,
                     QStringLiteral("%1. Zeile").arg(i + 1))) {
    // The choices are renewed before FromLogic reads them, or the boxes would show the old list.
    logic_.RefreshChoices(recent_);
    FromLogic();
  }
}

// Clicking the list button can take the focus away from the line, so the last one focused is
// remembered. Until then lastLine_ is 0, the first line.
bool CEinstellungenDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    for (int i = 0; i < UeberschriftenLogic::kLines; ++i)
      if (watched == lines_[i] || watched == lines_[i]->lineEdit()) lastLine_ = i;
  return QDialog::eventFilter(watched, event);
}

void CEinstellungenDlg::accept() {
  // Stored before the base class ends the dialog, so a caller finds the final texts in the logic.
  ToLogic();
  QDialog::accept();
}

}  // namespace rilvex
