/*
 * Builds four dialogs in code, with two ways of handing over input. CVorabanpassungenDlg writes
 * each change into its logic object at once and then redraws the derived values through Refresh.
 * The detection and excluded range dialogs keep the input in their widgets until it is read
 * through Choice or through From, To, Remark and Delete. The splash window is driven from outside:
 * the running work calls Step again and again and learns from its result whether to stop.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "qt/QtText.h"

namespace rilvex {

namespace {

QString ColourStyle(Colour colour) {
  // Each arg call replaces the lowest marker still left, so the order red, green, blue must stay
  // as it is.
  return QStringLiteral("background-color: rgb(%1, %2, %3);")
      .arg(colour.Red())
      .arg(colour.Green())
      .arg(colour.Blue());
}

// Framed like an input field but read-only. Right alignment lines up the digits of values below
// each other, and the minimum width keeps short numbers from shrinking the column.
QLabel* ValueLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFrameShape(QFrame::StyledPanel);
  label->setMinimumWidth(90);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

// The logic is held by reference and must outlive the dialog. Changes reach it as they are made,
// not on OK, so closing with Escape does not take them back out of it.
CVorabanpassungenDlg::CVorabanpassungenDlg(VorabanpassungenLogic& logic, QWidget* parent)
    : QDialog(parent), logic_(logic) {
  setWindowTitle(QStringLiteral("Datenanpassungen"));
  auto* explanation = new QLabel(
      QStringLiteral("Die Messfahrtdatei wird offensichtlich zum ersten Mal geladen. Deswegen "
                     "erfolgt hier die Abfrage zu Datenanpassungen, die zu einem späteren "
                     "Zeitpunkt nicht mehr möglich sind. \n\nSollten Sie keine Änderungen "
                     "vornehmen wollen, klicken Sie einfach jetzt OK."),
      this);
  explanation->setWordWrap(true);

  auto* stations = new QGridLayout;
  stations->addWidget(new QLabel(QStringLiteral("lt. Messfahrtdatei"), this), 0, 1);
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("caption1148"));
  stations->addWidget(caption_, 0, 2);
  stations->addWidget(new QLabel(QStringLiteral("Start [m]:"), this), 1, 0);
  stations->addWidget(new QLabel(QStringLiteral("Ende [m]:"), this), 2, 0);
  auto* driveStart = ValueLabel(this);
  auto* driveEnd = ValueLabel(this);
  // The values of the file are set once here and are not part of Refresh, since no input in this
  // dialog is meant to alter what they show.
  driveStart->setText(ToQString(logic_.DriveStartText()));
  driveEnd->setText(ToQString(logic_.DriveEndText()));
  // Numbers alone tell a screen reader nothing: each says what it is.
  driveStart->setAccessibleName(
      QStringLiteral("Start lt. Messfahrtdatei [m]: %1").arg(driveStart->text()));
  driveEnd->setAccessibleName(
      QStringLiteral("Ende lt. Messfahrtdatei [m]: %1").arg(driveEnd->text()));
  adjustedStart_ = ValueLabel(this);
  adjustedEnd_ = ValueLabel(this);
  adjustedStart_->setObjectName(QStringLiteral("text1143"));
  adjustedEnd_->setObjectName(QStringLiteral("text1144"));
  stations->addWidget(driveStart, 1, 1);
  stations->addWidget(driveEnd, 2, 1);
  stations->addWidget(adjustedStart_, 1, 2);
  stations->addWidget(adjustedEnd_, 2, 2);

  adjust_ = new QCheckBox(QStringLiteral("Kilometrierung anpassen"), this);
  adjust_->setObjectName(QStringLiteral("check1139"));
  newStart_ = new QLineEdit(ToQString(logic_.NewStartText()), this);
  newStart_->setObjectName(QStringLiteral("edit1145"));
  newStart_->installEventFilter(this);
  newStart_->setAccessibleName(QStringLiteral("neuer Start [m]"));
  // Follows from the start: shown, not typed.
  newEnd_ = ValueLabel(this);
  newEnd_->setObjectName(QStringLiteral("text1040"));
  newEnd_->setText(ToQString(logic_.NewEndText()));
  newEnd_->setAccessibleName(QStringLiteral("neues Ende [m]"));
  ascending_ = new QCheckBox(QStringLiteral("Aufsteigend"), this);
  // Set before the signal is connected, so taking over the initial state does not write back into
  // the logic.
  ascending_->setChecked(logic_.Ascending());
  startLabel_ = new QLabel(QStringLiteral("Start [m]:"), this);
  endLabel_ = new QLabel(QStringLiteral("Ende [m]:"), this);
  auto* adjustBox = new QGroupBox(this);
  auto* adjustLayout = new QGridLayout(adjustBox);
  adjustLayout->addWidget(adjust_, 0, 0, 1, 2);
  adjustLayout->addWidget(startLabel_, 1, 0);
  adjustLayout->addWidget(newStart_, 1, 1);
  adjustLayout->addWidget(endLabel_, 2, 0);
  adjustLayout->addWidget(newEnd_, 2, 1);
  adjustLayout->addWidget(ascending_, 3, 0, 1, 2);

  reverse_ = new QCheckBox(QStringLiteral("Abfolge der Messwerte \"spiegeln\". Der Startpunkt "
                                          "wird also zum Endpunkt und umgekehrt."),
                           this);
  reverse_->setObjectName(QStringLiteral("check1140"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  // The logic must hold the new state before Refresh runs, because Refresh asks the logic, not the
  // check box, whether the fields are enabled. The next handlers follow the same order.
  connect(adjust_, &QCheckBox::toggled, this, [this](bool on) {
    logic_.SetAdjust(on);
    Refresh();
  });
  connect(ascending_, &QCheckBox::toggled, this, [this](bool on) {
    logic_.SetAscending(on);
    Refresh();
  });
  connect(reverse_, &QCheckBox::toggled, this, [this](bool on) {
    logic_.SetReverse(on);
    Refresh();
  });
  // textEdited fires for typing only, not for setText. The rewrite of the field in eventFilter
  // therefore does not come back here as a new edit.
  connect(newStart_, &QLineEdit::textEdited, this, [this](const QString& text) {
    logic_.EditNewStart(FromQString(text));
    Refresh();
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(explanation);
  layout->addLayout(stations);
  layout->addWidget(adjustBox);
  layout->addWidget(reverse_);
  layout->addWidget(buttons);
  // Must come last: it touches nearly all the widgets made above, and it gives the adjusted values
  // and their caption their first text.
  Refresh();
}

// Replaces the typed start with the logic's form of it once the focus leaves the field. Doing this
// during typing would move the cursor under the user's hands.
bool CVorabanpassungenDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == newStart_ && event->type() == QEvent::FocusOut)
    newStart_->setText(ToQString(logic_.NewStartText()));
  // The event is passed on, so the line edit still does its own work on losing the focus.
  return QDialog::eventFilter(watched, event);
}

// Brings everything that depends on the logic up to date. It runs on each keystroke in newStart_,
// so it enables or disables that field but leaves its text alone.
void CVorabanpassungenDlg::Refresh() {
  const bool on = logic_.AdjustFieldsEnabled();
  // The casts give the braced list one element type; with the mixed widget classes the loop would
  // not compile.
  for (QWidget* w : {static_cast<QWidget*>(newStart_), static_cast<QWidget*>(newEnd_),
                     static_cast<QWidget*>(ascending_), static_cast<QWidget*>(startLabel_),
                     static_cast<QWidget*>(endLabel_)})
    w->setEnabled(on);
  newEnd_->setText(ToQString(logic_.NewEndText()));
  const VorabanpassungenLogic::Preview preview = logic_.Refresh();
  adjustedStart_->setText(ToQString(preview.start));
  adjustedEnd_->setText(ToQString(preview.end));
  const QString caption = ToQString(preview.caption);
  // Both texts go in with one arg call, so a percent sign in the caption is not taken for a
  // marker. A caption "neu" and the value 1200 would be read out as "Start neu [m]: 1200".
  adjustedStart_->setAccessibleName(
      QStringLiteral("Start %1 [m]: %2").arg(caption, adjustedStart_->text()));
  adjustedEnd_->setAccessibleName(
      QStringLiteral("Ende %1 [m]: %2").arg(caption, adjustedEnd_->text()));
  newEnd_->setAccessibleName(QStringLiteral("neues Ende [m]: %1").arg(newEnd_->text()));
  // The empty style is needed as well: it removes the background again when a change is undone.
  const QString style =
      preview.changed ? ColourStyle(VorabanpassungenLogic::kChangedBackground) : QString();
  adjustedStart_->setStyleSheet(style);
  adjustedEnd_->setStyleSheet(style);
  caption_->setText(ToQString(preview.caption));
}

// Each radio button's id in the group is the integer value of its mode, so Choice can turn the
// checked id straight back into a mode. A mode added to kDetectionModes gets its button without
// further code here.
CDetectionDlg::CDetectionDlg(const DetectionChoice& initial, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Automatische Erkennung"));
  modes_ = new QButtonGroup(this);
  auto* layout = new QVBoxLayout(this);
  for (const DetectionMode mode : kDetectionModes) {
    auto* option = new QRadioButton(ToQString(Describe(mode).optionText), this);
    option->setObjectName(QStringLiteral("mode%1").arg(ToInt(mode)));
    modes_->addButton(option, ToInt(mode));
    layout->addWidget(option);
  }
  // Only possible after the loop, since SetMode looks the button up by its id.
  SetMode(initial.mode);
  // The limit goes in and out as plain text; the dialog does not check that it is a number, so
  // that is left to whoever uses the choice.
  troughLimit_ = new QLineEdit(ToQString(initial.troughLimit), this);
  troughLimit_->setObjectName(QStringLiteral("troughLimit"));
  auto* limit = new QFormLayout;
  limit->addRow(QStringLiteral("Grenze [mm]"), troughLimit_);
  layout->addLayout(limit);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("Erkennung durchführen"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void CDetectionDlg::SetMode(DetectionMode mode) {
  // A mode without a button gives null here, and the selection stays as it was. Checking one
  // button unchecks the others, because the group is exclusive by default.
  if (QAbstractButton* button = modes_->button(ToInt(mode))) button->setChecked(true);
}

DetectionChoice CDetectionDlg::Choice() const {
  // checkedId returns -1 when no button is checked, for instance after an initial mode that has no
  // button; the default mode then stands in.
  const int checked = modes_->checkedId();
  return {checked < 0 ? kDefaultDetectionMode : ToDetectionMode(checked),
          FromQString(troughLimit_->text())};
}

CExcludedRangeDlg::CExcludedRangeDlg(const ExcludedRangeTexts& texts, bool editing, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Bereich ohne Überschreitungsauswertung"));
  from_ = new QLineEdit(ToQString(texts.from), this);
  to_ = new QLineEdit(ToQString(texts.to), this);
  from_->setObjectName(QStringLiteral("from"));
  to_->setObjectName(QStringLiteral("to"));
  // Both station fields share the filter that normalises their text when they lose the focus.
  for (QLineEdit* edit : {from_, to_}) edit->installEventFilter(this);
  remark_ = new QPlainTextEdit(ToQString(texts.remark), this);
  remark_->setObjectName(QStringLiteral("remark"));
  // Tab moves on to the next control instead of entering a tab character in the remark.
  remark_->setTabChangesFocus(true);
  remark_->setAccessibleName(QStringLiteral("Bemerkung"));
  delete_ = new QCheckBox(QStringLiteral("Bereich wieder löschen"), this);
  delete_->setObjectName(QStringLiteral("delete"));
  // For a new range the box is hidden and stays unticked, so Delete returns false.
  delete_->setVisible(editing);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("von Station [m]:"), from_);
  form->addRow(QStringLiteral("bis Station [m]:"), to_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(
      new QLabel(QStringLiteral("Bemerkung (erscheint im Überschreitungsprotokoll):"), this));
  layout->addWidget(remark_);
  layout->addWidget(delete_);
  auto* note = new QLabel(QStringLiteral("Hinweis: Nach schließen dieses Dialogs muss die autom. "
                                         "Überschreitungserkennung wiederholt werden."),
                          this);
  note->setWordWrap(true);
  layout->addWidget(note);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Ticking the box turns OK into the delete button and locks the fields. Their texts are kept, so
  // unticking brings the earlier input back into use.
  connect(delete_, &QCheckBox::toggled, this, [this](bool on) {
    ok_->setText(on ? QStringLiteral("Löschen") : QStringLiteral("OK"));
    from_->setEnabled(!on);
    to_->setEnabled(!on);
    remark_->setEnabled(!on);
  });
}

bool CExcludedRangeDlg::eventFilter(QObject* watched, QEvent* event) {
  // The cast gives null for an object that is not a line edit, so only the two station fields are
  // rewritten. The new text is computed from what the field holds, without any stored copy.
  if (event->type() == QEvent::FocusOut)
    if (auto* edit = qobject_cast<QLineEdit*>(watched))
      edit->setText(ToQString(NormaliseStationField(FromQString(edit->text()))));
  return QDialog::eventFilter(watched, event);
}

QString CExcludedRangeDlg::From() const { return from_->text(); }
QString CExcludedRangeDlg::To() const { return to_->text(); }
QString CExcludedRangeDlg::Remark() const { return remark_->toPlainText(); }
// To be asked before the other getters are used: when it is true they still return the texts of
// the locked fields, and accepting the dialog means deletion.
bool CExcludedRangeDlg::Delete() const { return delete_->isChecked(); }

CSplashDlg::CSplashDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  // Overruled by the window modality set below, which has to be in place before the window is
  // shown to take effect.
  setModal(false);
  setWindowTitle(QStringLiteral("Moment bitte ..."));
  // Modal for the events Step lets through: only its button takes input meanwhile.
  setWindowModality(Qt::ApplicationModal);
  auto* text = new QLabel(QStringLiteral("Moment bitte ..."), this);
  text->setAlignment(Qt::AlignCenter);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 100);
  bar_->setAccessibleName(QStringLiteral("Fortschritt"));
  auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  // The click only sets the flag. It neither closes the window nor stops the work, which goes on
  // until the next call of Step reports it.
  connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(32, 20, 32, 20);
  layout->addWidget(text);
  layout->addWidget(bar_);
  layout->addWidget(cancel, 0, Qt::AlignCenter);
}

// Values outside 0 to 100 are ignored by the bar: Step(120) after Step(90) leaves it at 90. The
// result stays false once the button was clicked, as nothing resets the flag.
bool CSplashDlg::Step(int percent) {
  bar_->setValue(percent);
  // Comes before the flag is read, so a click that waited during the work counts in this very
  // call. Timers and other handlers can run in here too, so the caller's data must be in a
  // consistent state.
  QApplication::processEvents();
  return !cancelled_;
}

}  // namespace rilvex
