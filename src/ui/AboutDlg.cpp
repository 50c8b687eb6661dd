/*
 * Builds the whole dialog in its constructor: icon at the left, product name and purpose beside
 * it, OK below. The name line is made from the version of the running program. Widgets and layouts
 * go to Qt parents, which delete them with the dialog.
 */
#include "AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "AppIcon.h"
#include "platform/ProgramVersion.h"
#include "qt/QtText.h"

namespace rilvex {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Info über Rilvex"));

  auto* icon = new QLabel(this);
  icon->setPixmap(AppIcon().pixmap(48, 48));
  icon->setAlignment(Qt::AlignTop);

  auto* name = new QLabel(ToQString(ProductNameText(RunningProgramVersion())), this);
  name->setObjectName(QStringLiteral("productName"));
  // Starting from the label's own font keeps its family and size; only the weight changes.
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  auto* purpose = new QLabel(
      QStringLiteral("Programm zur Darstellung und Auswertung der \nMessdaten von Planografen"),
      this);
  purpose->setObjectName(QStringLiteral("purpose"));

  auto* texts = new QVBoxLayout;
  texts->addWidget(name);
  texts->addWidget(purpose);
  texts->addStretch();
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addSpacing(12);
  row->addLayout(texts);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  // Ties the dialog to its size hint, so the user can't resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace rilvex
