/*
 * Lets the user pick up to four comparison runs, each with a file, an offset and a mirror flag,
 * and shows the range each covers. The data lives in the logic object's slots; ShowSlot() copies a
 * slot into its row of widgets. Offset and mirror go back to the slot at each change, so that the
 * diagram range follows at once. A path goes back when a file is chosen or, if typed, at OK.
 */
#include "VergleichsKurven.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>

#include "DialogParts.h"
#include "qt/QtText.h"

namespace rilvex {

namespace {

// "Name *.a;*.b|*.a;*.b|…||" as Qt writes it: "Name (*.a *.b);;…".
QString QtFilter(std::string_view filter) {
  // Names and patterns alternate, and skipping empty parts drops the closing bars. "Name
  // *.a;*.b|*.a;*.b||" gives two parts: the name is cut at its first star to "Name", the
  // semicolons become spaces, and the result is "Name (*.a *.b)". A last part without a partner is
  // ignored.
  const QStringList parts = ToQString(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i];
    const qsizetype star = name.indexOf(QLatin1Char('*'));
    // A name that starts with the star is kept whole, as cutting it there would leave nothing to
    // show.
    if (star > 0) name = name.left(star).trimmed();
    filters << QStringLiteral("%1 (%2)").arg(name, QString(parts[i + 1]).replace(';', ' '));
  }
  return filters.join(QStringLiteral(";;"));
}

// Paths reach the engine in the system's own spelling, which the import opens as it is.
// A spelling that does not convert (a hand-edited .zi4) is taken as Windows-1252.
std::string EnginePath(const QString& path) {
  try {
    return PathFromQString(path).string();
  } catch (const std::exception&) {
    return FromQString(path);
  }
}
// The way back from EnginePath() for display. A path that cannot be converted still appears, as
// plain text, so the user can see and correct it.
QString ShownPath(const std::string& path) {
  try {
    return QStringFromPath(std::filesystem::path(path));
  } catch (const std::exception&) {
    return ToQString(path);
  }
}

}  // namespace

CVergleichsKurven::CVergleichsKurven(VergleichsKurvenLogic& logic, Profile& profile,
                                     QWidget* parent)
    : QDialog(parent), logic_(logic), profile_(profile) {
  setWindowTitle(QStringLiteral("Vergleichsfahrten"));
  // Choose() gets its file name only through this function, and takes an empty string as
  // cancelled, which is what the file dialog returns then.
  chooser_ = [this](const QString& initial, const QString& filter) {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Öffnen"), initial, filter);
  };
  auto* grid = new QGridLayout;
  auto* mainRange = new QLabel(ToQString(logic_.MainRangeText()), this);
  mainRange->setObjectName(QStringLiteral("mainRange"));
  grid->addWidget(mainRange, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Offset [km]"), this), 0, 3);
  for (int i = 0; i < 4; ++i) {
    Row& row = rows_[static_cast<std::size_t>(i)];
    const int n = i + 1;
    const int line = 1 + 3 * i;
    grid->addWidget(new QLabel(QStringLiteral("%1.").arg(n), this), line, 0);
    row.path = new QLineEdit(this);
    row.path->setObjectName(QStringLiteral("path%1").arg(n));
    row.path->setAccessibleName(QStringLiteral("Vergleichsfahrt %1").arg(n));
    row.path->setMinimumWidth(360);
    auto* choose = new QPushButton(QStringLiteral(".."), this);
    choose->setObjectName(QStringLiteral("choose%1").arg(n));
    choose->setAccessibleDescription(QStringLiteral("Datei für Vergleichsfahrt %1 wählen").arg(n));
    choose->setMaximumWidth(32);
    row.offset = new QLineEdit(this);
    row.offset->setObjectName(QStringLiteral("offset%1").arg(n));
    row.offset->setAccessibleName(QStringLiteral("Offset [km] %1").arg(n));
    row.offset->setMaximumWidth(90);
    auto* remove = new QPushButton(this);
    remove->setObjectName(QStringLiteral("delete%1").arg(n));
    remove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    remove->setToolTip(QStringLiteral("Löschen"));
    remove->setAccessibleName(QStringLiteral("Löschen"));
    remove->setAccessibleDescription(QStringLiteral("Vergleichsfahrt %1 löschen").arg(n));
    row.mirror = new QCheckBox(QStringLiteral("Abfolge der Messwerte \"spiegeln\""), this);
    row.mirror->setObjectName(QStringLiteral("mirror%1").arg(n));
    row.from = new QLabel(this);
    row.from->setObjectName(QStringLiteral("from%1").arg(n));
    row.to = new QLabel(this);
    row.to->setObjectName(QStringLiteral("to%1").arg(n));
    row.onDiagram = new QLabel(this);
    row.onDiagram->setObjectName(QStringLiteral("diagram%1").arg(n));
    grid->addWidget(row.path, line, 1);
    grid->addWidget(choose, line, 2);
    grid->addWidget(row.offset, line, 3);
    grid->addWidget(remove, line, 4);
    auto* details = new QHBoxLayout;
    details->addWidget(new QLabel(QStringLiteral("Daten von:"), this));
    details->addWidget(row.from);
    details->addWidget(new QLabel(QStringLiteral("bis:"), this));
    details->addWidget(row.to);
    details->addStretch();
    details->addWidget(row.mirror);
    grid->addLayout(details, line + 1, 1, 1, 4);
    grid->addWidget(row.onDiagram, line + 2, 1, 1, 4);
    connect(choose, &QPushButton::clicked, this, [this, i] { Choose(i); });
    connect(row.mirror, &QCheckBox::toggled, this, [this, i](bool on) {
      logic_.SlotAt(i).mirror = on;
      ShowDiagramRange(i);
    });
    // Runs at each keystroke, so the slot and the range text also see half-typed numbers.
    connect(row.offset, &QLineEdit::textChanged, this, [this, i](const QString& text) {
      logic_.SlotAt(i).offset = FromQString(text);
      ShowDiagramRange(i);
    });
    connect(remove, &QPushButton::clicked, this, [this, i] {
      logic_.Delete(i);
      ShowSlot(i);
    });
    // Comes after the connections, so filling the fields already fires them. That does no harm, as
    // the handlers write to the same slot the values were just read from.
    ShowSlot(i);
  }
  auto* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

// The slot must be up to date before this call, since every field of the row is overwritten, a
// typed path included.
void CVergleichsKurven::ShowSlot(int i) {
  const VergleichsKurvenLogic::Slot& slot = logic_.SlotAt(i);
  const Row& row = rows_[static_cast<std::size_t>(i)];
  row.path->setText(ShownPath(slot.path));
  row.offset->setText(ToQString(slot.offset));
  row.mirror->setChecked(slot.mirror);
  row.from->setText(ToQString(slot.preview.from));
  row.to->setText(ToQString(slot.preview.to));
  // The handlers refresh this text only when the offset or the mirror flag really changes. A new
  // file with the same offset would otherwise leave the old range standing.
  ShowDiagramRange(i);
}

void CVergleichsKurven::ShowDiagramRange(int i) {
  const Row& row = rows_[static_cast<std::size_t>(i)];
  if (row.onDiagram) row.onDiagram->setText(ToQString(logic_.DiagramRangeText(i)));
}

// The dialog starts from the name the logic finds in the profile for this slot, not from what the
// path field holds. Cancelling returns before anything in the slot is touched.
void CVergleichsKurven::Choose(int i) {
  const QString initial = ShownPath(VergleichsKurvenLogic::InitialFileName(profile_, i));
  const QString path = chooser_(initial, QtFilter(VergleichsKurvenLogic::kFileFilter));
  if (path.isEmpty()) return;
  // What was typed into the other fields of the row stays.
  const Row& row = rows_[static_cast<std::size_t>(i)];
  VergleichsKurvenLogic::Slot& slot = logic_.SlotAt(i);
  slot.offset = FromQString(row.offset->text());
  slot.mirror = row.mirror->isChecked();
  // Override cursors are stacked, so this one needs its matching restore below.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  logic_.ChooseFile(i, EnginePath(path), profile_);
  QApplication::restoreOverrideCursor();
  ShowSlot(i);
}

// The path field has no change handler, so a typed path enters its slot here, in the engine's
// spelling. Nothing is opened at this point: the slot's preview stays as it was. All four slots
// are written before the base class closes the dialog, so the caller finds them complete.
void CVergleichsKurven::accept() {
  for (int i = 0; i < 4; ++i) {
    const Row& row = rows_[static_cast<std::size_t>(i)];
    VergleichsKurvenLogic::Slot& slot = logic_.SlotAt(i);
    slot.path = EnginePath(row.path->text());
    slot.offset = FromQString(row.offset->text());
    slot.mirror = row.mirror->isChecked();
  }
  QDialog::accept();
}

}  // namespace rilvex
