/*
 * Builds one input widget for each field of KopfFussTexteLogic, sets them in two columns and moves
 * their texts between widgets and logic. ToLogic() stores what was typed and FromLogic() fills the
 * widgets again, so an action that changes fields or lists runs ToLogic() first and FromLogic()
 * after the change; otherwise typed text would be lost. The event filter notes the field that had
 * the focus last, and that field decides which list the edit button opens.
 */
#include "KopfFussTexteDlg.h"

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
#include <span>

#include "AuswahllisteDlg.h"
#include "DatensatzAuswahlDlg.h"
#include "DialogParts.h"
#include "qt/QtText.h"

namespace rilvex {

namespace {

using Group = KopfFussTexteLogic::Group;

// The place of a row in kRows ties it to a field of the logic; id only goes into the widget's
// object name, "edit1075" or "combo1075".
struct FieldRow {
  int id;  // the control
  const char* label;
  const char* name;  // its accessible name where the label alone is ambiguous
};

// By field number.
constexpr FieldRow kRows[KopfFussTexteLogic::kFields] = {
    {1075, "Auftraggeber 1. Zeile", nullptr},
    {1076, "Auftraggeber 2. Zeile", nullptr},
    {1077, "Auftraggeber 3. Zeile", nullptr},
    {1078, "Auftragnehmer 1. Zeile", nullptr},
    {1079, "Auftragnehmer 2. Zeile", nullptr},
    {1080, "Auftragnehmer 3. Zeile", nullptr},
    {1081, "Auftragnummer", nullptr},
    {1082, "Baumaßnahme 1. Zeile", nullptr},
    {1083, "Baumaßnahme 2. Zeile", nullptr},
    {1084, "Mess. durchgeführt (durch)", nullptr},
    {1085, "Mess. durchgeführt (Datum)", nullptr},
    {1086, "Messstrecke", nullptr},
    {1087, "Fahrstreifen Richtung", nullptr},
    {1088, "Lage der Messlinie", nullptr},
    {1089, "Messlinie-Nr.", nullptr},
    {1090, "Anwesend bei der Messung", "Anwesend bei der Messung 1. Zeile"},
    {1091, "Prüfung durchgef., Institution", nullptr},
    {1092, "Datum", "Datum der Prüfung"},
    {1093, "Für den Auftragnehmer", nullptr},
    {1094, "Datum", "Datum für den Auftragnehmer"},
    {1095, "Für den Auftraggeber", nullptr},
    {1096, "Datum", "Datum für den Auftraggeber"},
    {1097, "Temperatur/Witterung", nullptr},
    {1099, "Gerät (Bezeichung, Nr. etc.)", nullptr},
    {1100, "Kalibrierung gültig bis", nullptr},
    {1101, "mittlere Geschwindigk. [km/h]", nullptr},
    {1109, "", "Anwesend bei der Messung 2. Zeile"},
};

// The fields in the dialog's two columns, top to bottom; -1 a group's "Auswahl" button.
constexpr int kLeft[] = {0, 1, 2, -1, 3, 4, 5, -2, 6, 7, 8, -3, 9, 10, 11, 12, 13, 14};
// Field 26 stands right below field 15 because it is its second line; its label is empty, so the
// position alone shows this on the screen.
constexpr int kRight[] = {15, 26, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

// These arrays share one index: 0 client, 1 contractor, 2 project. ChooseGroup() uses the enum
// value itself as that index, so the order here must match the enum.
constexpr Group kGroups[] = {Group::Client, Group::Contractor, Group::Project};
const char* const kGroupButtons[] = {"Auswahl\nAuftraggeber", "Auswahl\nAuftragnehmer",
                                     "Auswahl\nBaumaßnahme"};
const char* const kGroupNames[] = {"Auftraggeber", "Auftragnehmer", "Baumaßnahme"};
constexpr int kGroupButtonIds[] = {1104, 1105, 1106};

// Gives the index into kGroups, or -1 for a field outside the three blocks. Client and contractor
// are tested as ranges, so the constants of each must stay consecutive.
int GroupOfField(int field) {
  if (field >= kClient1 && field <= kClient3) return 0;
  if (field >= kContractor1 && field <= kContractor3) return 1;
  if (field == kProject1 || field == kProject2) return 2;
  return -1;
}

// A widget that is no combo box is cast to QLineEdit without a test; this holds because the
// constructor makes only these two kinds.
QString Text(const QWidget* widget) {
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
  return static_cast<const QLineEdit*>(widget)->text();
}

}  // namespace

// The logic, the recent lists, the profile and the prompts are kept as references and must outlive
// the dialog.
CKopfFussTexteDlg::CKopfFussTexteDlg(KopfFussTexteLogic& logic, CRecentVerwaltung& recent,
                                     Profile& profile, Prompts& prompts, QWidget* parent)
    : QDialog(parent), logic_(logic), recent_(recent), profile_(profile), prompts_(prompts) {
  setWindowTitle(QStringLiteral("Kopf- und Fußtexte "));
  for (int i = 0; i < KopfFussTexteLogic::kFields; ++i) {
    const FieldRow& row = kRows[i];
    QWidget* widget = nullptr;
    // Whether the logic names a recent list for the field decides the kind of widget; the other
    // methods find the kind again with qobject_cast.
    if (KopfFussTexteLogic::RecentList(i).empty()) {
      widget = new QLineEdit(this);
      widget->setObjectName(QStringLiteral("edit%1").arg(row.id));
    } else {
      auto* combo = new QComboBox(this);
      combo->setEditable(true);
      // Keeps Enter from adding the typed text to the drop-down, whose entries come from
      // logic_.Choices() alone.
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->setObjectName(QStringLiteral("combo%1").arg(row.id));
      widget = combo;
    }
    widget->setAccessibleName(QString::fromUtf8(row.name ? row.name : row.label));
    // The edit part of a drop-down is what a screen reader lands on when typing.
    if (auto* combo = qobject_cast<QComboBox*>(widget))
      combo->lineEdit()->setAccessibleName(widget->accessibleName());
    widget->setMinimumWidth(260);
    widget->setEnabled(logic_.FieldEnabled(i));
    widget->installEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) combo->lineEdit()->installEventFilter(this);
    widgets_[static_cast<std::size_t>(i)] = widget;
  }

  // r ends as the first free row; giving that row the stretch keeps the fields together at the top
  // when the two columns differ in height.
  const auto column = [this](std::span<const int> fields) {
    auto* grid = new QGridLayout;
    int r = 0;
    for (const int f : fields) {
      if (f < 0) {
        // Turns the button marks into the group index: -1 gives 0, -2 gives 1 and -3 gives 2.
        const int g = -f - 1;
        auto* button = new QPushButton(QString::fromUtf8(kGroupButtons[g]), this);
        button->setObjectName(QStringLiteral("button%1").arg(kGroupButtonIds[g]));
        connect(button, &QPushButton::clicked, this, [this, g] { ChooseGroup(kGroups[g]); });
        grid->addWidget(button, r++, 1, Qt::AlignLeft);
        continue;
      }
      AddLabelledRow(grid, r++, QString::fromUtf8(kRows[f].label),
                     widgets_[static_cast<std::size_t>(f)], Qt::AlignRight);
    }
    grid->setRowStretch(r, 1);
    return grid;
  };
  auto* columns = new QHBoxLayout;
  columns->addLayout(column(kLeft));
  columns->addLayout(column(kRight));

  auto* take = new QPushButton(
      QStringLiteral("Daten aus .zi4-Datei einer anderen Messung übernehmen"), this);
  take->setObjectName(QStringLiteral("button1098"));
  connect(take, &QPushButton::clicked, this, [this] {
    const QString start =
        ToQString(KopfFussTexteLogic::ImportFolder(profile_, FromQString(QDir::currentPath())));
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Bitte .zi4-Datei mit den gewünschten Daten auswählen"), start,
        QStringLiteral("Rilvex4-.zi4-Datei (*.zi4)"));
    // An empty name means that the file choice was cancelled.
    if (!file.isEmpty()) TakeFrom(file);
  });
  auto* editList = new QPushButton(QStringLiteral("Auswahlliste bearbeiten ..."), this);
  editList->setToolTip(QStringLiteral("Die Auswahlliste des zuletzt gewählten Feldes"));
  // lastField_ is read at the click. The buttons are not filtered, so moving the focus to this one
  // leaves lastField_ at the field used before.
  connect(editList, &QPushButton::clicked, this, [this] { EditListOfField(lastField_); });

  auto* buttons = OkCancelButtons(this);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(take);
  bottom->addWidget(editList);
  bottom->addStretch();
  bottom->addWidget(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(bottom);
  // Must come after the loop above, since it visits every entry of widgets_.
  FromLogic();
}

// A list of a block belongs to all its fields, so each of the three client fields gives
// "Auftraggeber" and not its own label.
QString CKopfFussTexteDlg::FieldLabel(int i) const {
  const int g = GroupOfField(i);
  return g >= 0 ? QString::fromUtf8(kGroupNames[g])
                : QString::fromUtf8(kRows[i].name ? kRows[i].name : kRows[i].label);
}

void CKopfFussTexteDlg::ToLogic() {
  for (int i = 0; i < KopfFussTexteLogic::kFields; ++i)
    logic_.SetField(i, FromQString(Text(widgets_[static_cast<std::size_t>(i)])));
}

void CKopfFussTexteDlg::FromLogic() {
  for (int i = 0; i < KopfFussTexteLogic::kFields; ++i) {
    QWidget* widget = widgets_[static_cast<std::size_t>(i)];
    const QString text = ToQString(logic_.Field(i));
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      combo->clear();
      for (const std::string& entry : logic_.Choices(i)) combo->addItem(ToQString(entry));
      // Set after the entries, because adding the first entry to an empty combo box selects it and
      // puts its text into the edit part.
      combo->setEditText(text);
    } else {
      static_cast<QLineEdit*>(widget)->setText(text);
    }
  }
}

void CKopfFussTexteDlg::ChooseGroup(KopfFussTexteLogic::Group group) {
  const auto g = static_cast<std::size_t>(group);
  ToLogic();
  CDatensatzAuswahlDlg dialog(recent_, prompts_, std::string(KopfFussTexteLogic::GroupList(group)),
                              KopfFussTexteLogic::GroupFieldCount(group),
                              QString::fromUtf8(kGroupNames[g]), this);
  // An accepted dialog without a choice changes no field. The lists are refreshed below even after
  // a cancel.
  const bool chosen = dialog.exec() == QDialog::Accepted && dialog.Chosen();
  // The list may have been edited there.
  logic_.RefreshChoices(recent_);
  if (chosen) logic_.ChooseGroupEntry(group, *dialog.Chosen());
  FromLogic();
}

void CKopfFussTexteDlg::TakeFrom(const QString& zi4) {
  // Stored first so that the import finds the fields as they stand on the screen; if it returns
  // false, the widgets stay untouched.
  ToLogic();
  if (logic_.ImportFrom(PathFromQString(zi4), profile_)) FromLogic();
}

void CKopfFussTexteDlg::EditListOfField(int field) {
  // A field of a block uses the block's list, whose entries have several parts; any other field
  // uses its own list with one part per entry.
  const int g = GroupOfField(field);
  const std::string list = g >= 0 ? std::string(KopfFussTexteLogic::GroupList(kGroups[g]))
                                  : std::string(KopfFussTexteLogic::RecentList(field));
  if (list.empty()) {
    prompts_.Information("Dieses Feld hat keine Auswahlliste.");
    return;
  }
  ToLogic();
  if (EditRecentList(this, recent_, prompts_, list,
                     g >= 0 ? KopfFussTexteLogic::GroupFieldCount(kGroups[g]) : 1,
                     FieldLabel(field))) {
    logic_.RefreshChoices(recent_);
    FromLogic();
  }
}

bool CKopfFussTexteDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (int i = 0; i < KopfFussTexteLogic::kFields; ++i) {
      QWidget* widget = widgets_[static_cast<std::size_t>(i)];
      auto* combo = qobject_cast<QComboBox*>(widget);
      // A combo box and its edit part count as the same field, whichever of them reports the
      // focus.
      if (watched == widget || (combo && watched == combo->lineEdit())) lastField_ = i;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CKopfFussTexteDlg::accept() {
  ToLogic();
  QDialog::accept();
}

}  // namespace rilvex
