/*
 * Lets the user choose the number format and sends the export text to a file or to the clipboard.
 * The settings live in the logic object and are changed in place: ReadControls copies the controls
 * into them, and both outputs do this before asking for the text. The dialog stays open after an
 * output, so a second one with other settings can follow.
 */
#include "ExportDlg.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "qt/QtText.h"

namespace rilvex {

namespace {

// The folder the save dialog starts in: the root of drive C: where there is one.
QString StartFolder() {
#ifdef Q_OS_WIN
  return QStringLiteral("C:/");
#else
  return QDir::homePath();
#endif
}

}  // namespace

CExportDlg::CExportDlg(ExportLogic& logic, QWidget* parent) : QDialog(parent), logic_(logic) {
  setWindowTitle(QStringLiteral("Messdatenexport"));
  // An empty result stands for a cancelled dialog. The lambda uses the dialog as parent window,
  // which is why it captures this.
  chooser_ = [this](const QString& proposed) {
    QFileDialog dialog(this, QStringLiteral("Bitte Dateinamen angeben"), StartFolder(),
                       QStringLiteral("(*.exp)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets one: "messung" becomes "messung.exp".
    dialog.setDefaultSuffix(QStringLiteral("exp"));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
  };

  const ExportSettings& settings = logic_.Settings();
  auto* decimalBox = new QGroupBox(QStringLiteral("Dezimalzeichen"), this);
  auto* decimalLayout = new QVBoxLayout(decimalBox);
  decimal_ = new QButtonGroup(this);
  const QString decimals[] = {QStringLiteral("Komma"), QStringLiteral("Punkt")};
  // The index is both the button's id and the value kept in settings.decimal, 0 for Komma and 1
  // for Punkt. Reordering the texts would change the meaning of stored values; the separators
  // below work alike.
  for (int i = 0; i < 2; ++i) {
    auto* option = new QRadioButton(decimals[i], decimalBox);
    option->setObjectName(QStringLiteral("decimal%1").arg(i));
    decimal_->addButton(option, i);
    decimalLayout->addWidget(option);
  }
  // A setting with no matching button gives null and leaves the group unchecked.
  if (QAbstractButton* b = decimal_->button(settings.decimal)) b->setChecked(true);

  auto* separatorBox = new QGroupBox(QStringLiteral("Trennzeichen zwischen den Messwerten"), this);
  auto* separatorLayout = new QGridLayout(separatorBox);
  separator_ = new QButtonGroup(this);
  const QString separators[] = {QStringLiteral("Tabulatorzeichen"), QStringLiteral("Semikolon"),
                                QStringLiteral("Komma"), QStringLiteral("anderes Zeichen:")};
  for (int i = 0; i < 4; ++i) {
    auto* option = new QRadioButton(separators[i], separatorBox);
    option->setObjectName(QStringLiteral("separator%1").arg(i));
    separator_->addButton(option, i);
    separatorLayout->addWidget(option, i, 0);
  }
  if (QAbstractButton* b = separator_->button(settings.separator)) b->setChecked(true);
  other_ = new QLineEdit(ToQString(settings.other), separatorBox);
  other_->setObjectName(QStringLiteral("edit1121"));
  other_->setAccessibleName(QStringLiteral("anderes Zeichen:"));
  other_->setMaximumWidth(80);
  // Row 3 puts the field beside the fourth option, "anderes Zeichen:", to which it belongs.
  separatorLayout->addWidget(other_, 3, 1);
  other_->setEnabled(logic_.OtherEnabled());
  // idClicked reports user clicks only, not the setChecked calls above. The controls are read
  // first because OtherEnabled answers from the settings, not from the buttons.
  connect(separator_, &QButtonGroup::idClicked, this, [this] {
    ReadControls();
    other_->setEnabled(logic_.OtherEnabled());
  });

  auto* toFile = new QPushButton(QStringLiteral("in Datei speichern"), this);
  toFile->setObjectName(QStringLiteral("button1116"));
  auto* toClipboard = new QPushButton(QStringLiteral("in Zwischenablage "), this);
  toClipboard->setObjectName(QStringLiteral("button1117"));
  auto* close = new QPushButton(QStringLiteral("Schließen"), this);
  close->setObjectName(QStringLiteral("button1"));
  connect(toFile, &QPushButton::clicked, this, &CExportDlg::SaveToFile);
  connect(toClipboard, &QPushButton::clicked, this, &CExportDlg::CopyToClipboard);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* choices = new QHBoxLayout;
  choices->addWidget(decimalBox);
  choices->addWidget(separatorBox);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(toFile);
  buttons->addWidget(toClipboard);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addLayout(buttons);
}

// Text typed into other_ has no handler of its own and reaches the settings here, at a separator
// click or an output.
void CExportDlg::ReadControls() {
  ExportSettings& settings = logic_.Settings();
  // With nothing checked checkedId is -1, which max raises to 0, the first option.
  settings.decimal = std::max(0, decimal_->checkedId());
  settings.separator = std::max(0, separator_->checkedId());
  settings.other = FromQString(other_->text());
}

void CExportDlg::SaveToFile() {
  ReadControls();
  // The text is made before the file name is asked for, so the user does not pick a file when
  // there is nothing to write.
  const std::optional<std::string> text = logic_.Text();
  if (!text) return;
  const QString path = chooser_(ToQString(logic_.ProposedFileName()));
  // Cancelling ends here, before any file is touched.
  if (path.isEmpty()) return;
  logic_.SaveToFile(PathFromQString(path), *text);
}

void CExportDlg::CopyToClipboard() {
  // Read again so that the copied text follows the controls as they stand now.
  ReadControls();
  const std::optional<std::string> text = logic_.Text();
  if (!text) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->clear();
    clipboard->setText(ToQString(*text));
  }
  logic_.Copied();
}

}  // namespace rilvex
