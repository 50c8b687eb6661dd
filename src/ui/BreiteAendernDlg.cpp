/*
 * Edits the values of one or several route sections through the texts held by logic_. TakeFields()
 * moves all edits into logic_ and ShowFields() brings its texts back. Normalising, the station
 * buttons, the choice of a surface and OK run between these two, so that typed input is not
 * overwritten by older text. The caller owns the logic object and reads the result from it once
 * the dialog was accepted.
 */
#include "BreiteAendernDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "qt/QtText.h"

namespace rilvex {

using Logic = BreiteAendernLogic;

CBreiteAendernDlg::CBreiteAendernDlg(BreiteAendernLogic& logic, std::array<std::string, 2> clicks,
                                     Prompts& prompts, QWidget* parent)
    : QDialog(parent), logic_(logic), prompts_(prompts), clicks_(std::move(clicks)) {
  setWindowTitle(QStringLiteral("Streckenabschnitt bearbeiten"));
  // Indexed with the Field value, so the names have to stay in the order of that enum, with one
  // for each field.
  static const char* const kNames[] = {"position",  "width",   "limit",     "reserved", "factorK",
                                       "unitPrice", "surface", "meanSpeed", "varK"};
  for (int f = 0; f < Logic::kFields; ++f) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(kNames[f]));
    fields_[static_cast<std::size_t>(f)] = edit;
  }
  QLineEdit* position = Field(Logic::kPosition);
  position->setReadOnly(logic_.PositionReadOnly());
  Field(Logic::kWidth)->setReadOnly(logic_.WidthReadOnly());
  // Only digits can be typed, so no sign and no decimal point; the star lets the edit be emptied.
  Field(Logic::kWidth)
      ->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
  // Belongs to no layout and would otherwise sit in the corner of the dialog. Its text still goes
  // through TakeFields() and ShowFields() like the others.
  Field(Logic::kReserved)->setVisible(false);
  for (const Logic::Field f : {Logic::kMeanSpeed, Logic::kVarK}) Field(f)->setReadOnly(true);
  // Mean speed and VarK are left out: they are read-only, so leaving them brings no new text to
  // normalise.
  for (const Logic::Field f : {Logic::kPosition, Logic::kWidth, Logic::kLimit, Logic::kFactorK,
                               Logic::kUnitPrice, Logic::kSurface})
    Field(f)->installEventFilter(this);

  auto* grid = new QGridLayout;
  AddLabelledRow(grid, 1, QStringLiteral("Der Abschnitt beginnt an Position [m]:"), position);
  auto* station = new QLabel(QStringLiteral("Station"), this);
  station->setAlignment(Qt::AlignCenter);
  // Spans columns 2 and 3, where the buttons go: i = 0, the newest click, in column 2 and i = 1 in
  // column 3.
  grid->addWidget(station, 0, 2, 1, 2);
  for (std::size_t i = 0; i < quickFill_.size(); ++i) {
    // Uses the member clicks_, because the parameter has been moved from.
    auto* button = new QPushButton(ToQString(Logic::QuickFillCaption(clicks_[i])), this);
    button->setObjectName(QStringLiteral("quickFill%1").arg(i));
    // The caption is "<" and a station: a screen reader says what pressing does.
    button->setAccessibleName(i == 0 ? QStringLiteral("zuletzt markierte Station übernehmen")
                                     : QStringLiteral("davor markierte Station übernehmen"));
    button->setAutoDefault(false);
    button->setEnabled(Logic::QuickFillEnabled(clicks_[i]));
    button->setVisible(logic_.QuickFillShown());
    connect(button, &QPushButton::clicked, this, [this, i] {
      // Without this, ShowFields() would replace typed text that logic_ has not yet received.
      TakeFields();
      logic_.QuickFill(clicks_[i]);
      ShowFields();
    });
    quickFill_[i] = button;
    grid->addWidget(button, 1, 2 + static_cast<int>(i));
  }
  station->setVisible(logic_.QuickFillShown());

  auto* note =
      new QLabel(QStringLiteral("Hinweis: \nVermeiden Sie Abschnittswechsel in genau der "
                                "Höhe von möglichen abzugsfähigen Überschreitungspunkten."),
                 this);
  note->setWordWrap(true);
  note->setStyleSheet(QStringLiteral("color: #0000bf;"));

  evaluate_ = new QCheckBox(QStringLiteral("diesen Streckenabschnitt auswerten"), this);
  evaluate_->setObjectName(QStringLiteral("evaluate"));

  surfaces_ = new QComboBox(this);
  surfaces_->setObjectName(QStringLiteral("surfaces"));
  surfaces_->setAccessibleName(QStringLiteral("Fahrbahnoberfläche"));
  for (const std::string& name : Logic::SurfaceChoices()) surfaces_->addItem(ToQString(name));
  surfaces_->setMaxVisibleItems(20);

  auto* values = new QGridLayout;
  int row = 0;
  // Adds one line of values. With `evaluation` set, its label, field and extra widget are enabled
  // and disabled together by UpdateEnabling(); mean speed and VarK stay as they are.
  auto addRow = [&](const QString& text, QWidget* field, bool evaluation,
                    QWidget* extra = nullptr) {
    QLabel* label = AddLabelledRow(values, row, text, field);
    if (extra) values->addWidget(extra, row, 2);
    if (evaluation) {
      evaluationWidgets_.push_back(label);
      evaluationWidgets_.push_back(field);
      if (extra) evaluationWidgets_.push_back(extra);
    }
    ++row;
  };
  addRow(QStringLiteral("Breite [cm]:"), Field(Logic::kWidth), true);
  addRow(QStringLiteral("Grenzwert [mm]:"), Field(Logic::kLimit), true);
  addRow(QStringLiteral("Faktor k:"), Field(Logic::kFactorK), true);
  addRow(QStringLiteral("Einheitspreis [WE/m²]:"), Field(Logic::kUnitPrice), true);
  addRow(QStringLiteral("Fahrbahnoberfläche:"), Field(Logic::kSurface), true, surfaces_);
  addRow(QStringLiteral("Mittlere Geschwindigkeit"), Field(Logic::kMeanSpeed), false);
  addRow(QStringLiteral("VarK [%]"), Field(Logic::kVarK), false);

  auto* buttons = OkCancelButtons(this);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(note);
  if (logic_.Several()) {
    auto* several = new QLabel(ToQString(logic_.SeveralNote()), this);
    several->setObjectName(QStringLiteral("severalNote"));
    several->setWordWrap(true);
    layout->addWidget(several);
  }
  layout->addWidget(evaluate_);
  layout->addLayout(values);
  layout->addWidget(buttons);

  ShowFields();
  // Set before the signal is connected, so opening the dialog does not call SetEvaluate(). That is
  // why UpdateEnabling() is called directly here.
  evaluate_->setChecked(logic_.Evaluate());
  UpdateEnabling();
  connect(evaluate_, &QCheckBox::toggled, this, [this](bool on) {
    logic_.SetEvaluate(on);
    UpdateEnabling();
  });
  // activated comes only from a choice by the user, so setCurrentIndex() in ShowFields() does not
  // lead back here. The index passed on is the position in SurfaceChoices().
  connect(surfaces_, &QComboBox::activated, this, [this](int choice) {
    TakeFields();
    logic_.ChooseSurface(choice);
    ShowFields();
  });
}

QLineEdit* CBreiteAendernDlg::Field(BreiteAendernLogic::Field field) const {
  return fields_[static_cast<std::size_t>(field)];
}

void CBreiteAendernDlg::TakeFields() {
  for (int f = 0; f < Logic::kFields; ++f)
    logic_.SetText(static_cast<Logic::Field>(f),
                   FromQString(fields_[static_cast<std::size_t>(f)]->text()));
}

void CBreiteAendernDlg::ShowFields() {
  for (int f = 0; f < Logic::kFields; ++f) {
    QLineEdit* edit = fields_[static_cast<std::size_t>(f)];
    const QString text = ToQString(logic_.Text(static_cast<Logic::Field>(f)));
    // setText() moves the cursor to the end and drops the selection and the undo history, so an
    // edit that already shows the text is left alone.
    if (edit->text() != text) edit->setText(text);
  }
  surfaces_->setCurrentIndex(logic_.SurfaceChoice());
}

void CBreiteAendernDlg::UpdateEnabling() {
  for (QWidget* w : evaluationWidgets_) w->setEnabled(logic_.EvaluationFieldsEnabled());
}

// Leaving one edit takes over the texts of all, since ShowFields() writes to all of them
// afterwards. The event goes on to the edit, which needs it itself.
bool CBreiteAendernDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched)) {
    TakeFields();
    logic_.Normalise();
    ShowFields();
  }
  return QDialog::eventFilter(watched, event);
}

// Enter can get here without a FocusOut, so the edits are read first. The texts are shown again
// even when Ok() returns false, and the dialog then stays open for the user to correct them.
void CBreiteAendernDlg::accept() {
  TakeFields();
  const bool ok = logic_.Ok(prompts_);
  ShowFields();
  if (ok) QDialog::accept();
}

}  // namespace rilvex
