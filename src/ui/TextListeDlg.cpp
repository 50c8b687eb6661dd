/*
 * Shows one page of the text table held by the logic object and lets the user edit it in place.
 * The constructor builds a fixed set of row widgets once; paging never creates or moves widgets,
 * it only changes which table rows they stand for. Show() copies table rows, counted from the
 * logic's First(), into the widgets, and Store() copies the widgets back. Whatever may move the
 * page or change the table therefore runs in the order Store, logic call, Show, or typed values
 * would be lost or land in other rows. OK stores the page on screen once more before the dialog
 * closes.
 */
#include "TextListeDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "qt/QtText.h"

namespace rilvex {

namespace {

using Kind = TextListLogic::Kind;
using Page = TextListLogic::PageButton;

// The combo index is the stored group number, while the label counts from 1: a row with group 0
// shows "Gruppe 1", and the last valid group, 5, shows "Gruppe 6".
constexpr int kGroups = 6;

// The order of the entries is the order of the buttons on screen. PageButton() also relies on it,
// because paging_ is filled in one pass over this table and the two are matched by index.
const struct {
  Page button;
  const char* name;  // the control number
  const char* text;
  QStyle::StandardPixmap picture;
} kPageButtons[] = {
    {Page::First, "page1006", "Erste Seite", QStyle::SP_MediaSkipBackward},
    {Page::Back9, "page1007", "9 Zeilen zurück", QStyle::SP_MediaSeekBackward},
    {Page::Back1, "page1008", "1 Zeile zurück", QStyle::SP_ArrowUp},
    {Page::Forward1, "page1010", "1 Zeile weiter", QStyle::SP_ArrowDown},
    {Page::Forward9, "page1009", "9 Zeilen weiter", QStyle::SP_MediaSeekForward},
    {Page::Last, "page1005", "Letzte Seite", QStyle::SP_MediaSkipForward},
};

QString Title(Kind kind) {
  switch (kind) {
    case Kind::FreeTexts:
      return QStringLiteral("Freie Texte bearbeiten");
    case Kind::RangeTexts:
      return QStringLiteral("Bereichstexte bearbeiten");
    case Kind::Comments:
      return QStringLiteral("Messungskommentare bearbeiten [m]");
  }
  // Reached only by a value that is none of the enumerators; a new kind needs its own case above,
  // or its window has an empty title.
  return {};
}

QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

CTextListeDlg::CTextListeDlg(TextListLogic& logic, const FahrtEinstellungen& settings,
                             QWidget* parent)
    : QDialog(parent), logic_(logic), settings_(settings) {
  const Kind kind = logic_.ListKind();
  setWindowTitle(Title(kind));
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(2);
  // Headings in two lines; the columns: stations, display group with swatch, text.
  int stationColumns = 2;
  // Range texts need four station columns (from and to, adjusted and as measured), the other kinds
  // two. Everything to the right is placed relative to stationColumns, so the group, swatch and
  // text sit in grid columns 4, 5, 6 or 2, 3, 4.
  switch (kind) {
    case Kind::FreeTexts:
      grid->addWidget(Heading(QStringLiteral("Station [m]"), this), 0, 0, 1, 2);
      grid->addWidget(Heading(QStringLiteral("nach Anpassung"), this), 1, 0);
      grid->addWidget(Heading(QStringLiteral(" lt. Messfahrt"), this), 1, 1);
      break;
    case Kind::RangeTexts:
      stationColumns = 4;
      grid->addWidget(Heading(QStringLiteral("Station [m] nach Anpassung"), this), 0, 0, 1, 2);
      grid->addWidget(Heading(QStringLiteral("Station [m] lt. Messfahrt"), this), 0, 2, 1, 2);
      for (int c = 0; c < 4; ++c)
        grid->addWidget(Heading(c % 2 == 0 ? QStringLiteral("von") : QStringLiteral("bis"), this),
                        1, c);
      break;
    case Kind::Comments:
      grid->addWidget(Heading(QStringLiteral("Station [m]"), this), 0, 0, 1, 2);
      grid->addWidget(Heading(QStringLiteral("Angepasst"), this), 1, 0);
      grid->addWidget(Heading(QStringLiteral("lt. Messfahrtd."), this), 1, 1);
      break;
  }
  grid->addWidget(Heading(QStringLiteral("Textdarstellung"), this), 1, stationColumns, 1, 2);
  grid->addWidget(Heading(kind == Kind::FreeTexts    ? QStringLiteral("Text")
                          : kind == Kind::RangeTexts ? QStringLiteral("Bereichstext")
                                                     : QStringLiteral("Kommentar"),
                          this),
                  1, stationColumns + 2);

  // Only editable fields get the event filter, so leaving a read-only one does not set off the
  // store and refresh in eventFilter().
  const auto stationEdit = [this](bool editable) {
    auto* edit = new QLineEdit(this);
    edit->setMaximumWidth(110);
    edit->setAlignment(Qt::AlignRight);
    edit->setReadOnly(!editable);
    if (editable) edit->installEventFilter(this);
    return edit;
  };
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    RowWidgets& row = rows_[i];
    // Grid rows 0 and 1 hold the headings, so the first table row goes into grid row 2.
    const int r = static_cast<int>(i) + 2;
    const bool editable = kind != Kind::Comments;
    row.station = stationEdit(editable);
    grid->addWidget(row.station, r, 0);
    // For the other kinds row.to and row.toInFile stay null; the rest of the class tests the
    // pointer instead of asking for the kind again.
    if (kind == Kind::RangeTexts) {
      row.to = stationEdit(true);
      grid->addWidget(row.to, r, 1);
    }
    row.inFile = stationEdit(false);
    grid->addWidget(row.inFile, r, kind == Kind::RangeTexts ? 2 : 1);
    if (kind == Kind::RangeTexts) {
      row.toInFile = stationEdit(false);
      grid->addWidget(row.toInFile, r, 3);
    }
    row.group = new QComboBox(this);
    for (int g = 1; g <= kGroups; ++g) row.group->addItem(QStringLiteral("Gruppe %1").arg(g));
    row.swatch = new QLabel(this);
    row.swatch->setFixedSize(28, 18);
    row.swatch->setFrameShape(QFrame::Box);
    row.swatch->setAutoFillBackground(true);
    row.text = new QLineEdit(this);
    row.text->setMinimumWidth(360);
    grid->addWidget(row.group, r, stationColumns);
    grid->addWidget(row.swatch, r, stationColumns + 1);
    grid->addWidget(row.text, r, stationColumns + 2);
    const QString n = QString::number(i + 1);
    row.station->setObjectName(QStringLiteral("station") + n);
    row.station->setAccessibleName(QStringLiteral("Station, Zeile ") + n);
    if (row.to) {
      row.to->setObjectName(QStringLiteral("to") + n);
      row.to->setAccessibleName(QStringLiteral("bis, Zeile ") + n);
      row.toInFile->setAccessibleName(QStringLiteral("bis lt. Messfahrt, Zeile ") + n);
    }
    row.inFile->setAccessibleName(QStringLiteral("lt. Messfahrt, Zeile ") + n);
    row.group->setObjectName(QStringLiteral("group") + n);
    row.group->setAccessibleName(QStringLiteral("Textdarstellung, Zeile ") + n);
    row.swatch->setObjectName(QStringLiteral("swatch") + n);
    row.text->setObjectName(QStringLiteral("text") + n);
    row.text->setAccessibleName(QStringLiteral("Text, Zeile ") + n);
    // Connected only after the items are in and the swatch exists: adding the first item to an
    // empty combo box selects it, and that signal would make Paint() use a swatch that is still
    // null.
    connect(row.group, &QComboBox::currentIndexChanged, this, [this, i] { Paint(i); });
  }

  auto* pages = new QHBoxLayout;
  for (const auto& b : kPageButtons) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setIcon(style()->standardIcon(b.picture));
    button->setText(QString::fromUtf8(b.text));
    button->setToolTip(button->text());
    button->setAccessibleName(button->text());
    button->setVisible(logic_.PagingShown());
    // Store() has to come first, while First() still names the rows on screen. It cannot be left
    // to eventFilter(), since a mouse click on a tool button does not by default take the focus
    // away from a station field.
    connect(button, &QToolButton::clicked, this, [this, page = b.button] {
      Store();
      logic_.Page(page);
      Show();
    });
    pages->addWidget(button);
    paging_.push_back(button);
  }
  pages->addStretch();

  auto* buttons = OkCancelButtons(this, true);
  pages->addWidget(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(pages);
  Show();
}

// Usable once the constructor has filled paging_; gives null for a button that is not in
// kPageButtons.
QToolButton* CTextListeDlg::PageButton(TextListLogic::PageButton button) const {
  for (std::size_t i = 0; i < std::size(kPageButtons); ++i)
    if (kPageButtons[i].button == button) return paging_[i];
  return nullptr;
}

// Rows beyond VisibleCount() are hidden but keep their old contents. With 5 visible rows, widgets
// 0 to 4 are filled and the others are skipped, so RowAt() is not asked for them.
void CTextListeDlg::Show() {
  const int visible = logic_.VisibleCount();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    RowWidgets& w = rows_[i];
    const bool shown = static_cast<int>(i) < visible;
    for (QWidget* widget : {static_cast<QWidget*>(w.station), static_cast<QWidget*>(w.to),
                            static_cast<QWidget*>(w.inFile), static_cast<QWidget*>(w.toInFile),
                            static_cast<QWidget*>(w.group), static_cast<QWidget*>(w.swatch),
                            static_cast<QWidget*>(w.text)})
      if (widget) widget->setVisible(shown);
    if (!shown) continue;
    const TextListLogic::Row& row = logic_.RowAt(logic_.First() + static_cast<int>(i));
    w.station->setText(ToQString(row.station));
    w.inFile->setText(ToQString(row.inFile));
    if (w.to) {
      w.to->setText(ToQString(row.to));
      w.toInFile->setText(ToQString(row.toInFile));
    }
    w.text->setText(ToQString(row.text));
    // A group outside the list shows none and stays as it is unless chosen.
    w.group->setCurrentIndex(row.group >= 0 && row.group < kGroups ? row.group : -1);
    // Needed although the combo box signal also leads to Paint(): the signal comes only when the
    // index changes. A new combo box already stands at 0, so a row of group 0 would otherwise keep
    // an unpainted swatch.
    Paint(i);
  }
}

// Writes to the rows that First() and VisibleCount() name at this moment, so it must run before
// either changes. Hidden widgets are left out because their contents are stale.
void CTextListeDlg::Store() {
  const int visible = logic_.VisibleCount();
  for (int i = 0; i < visible; ++i) {
    const RowWidgets& w = rows_[static_cast<std::size_t>(i)];
    TextListLogic::Row& row = logic_.RowAt(logic_.First() + i);
    // Stations of comments are read-only on screen, so the table keeps its own value rather than
    // getting the displayed text back.
    if (logic_.ListKind() != Kind::Comments) row.station = FromQString(w.station->text());
    if (w.to) row.to = FromQString(w.to->text());
    row.text = FromQString(w.text->text());
    // Index -1 stands for a stored group that the list cannot show. Skipping it keeps that number:
    // a row with group 7 still has 7 after paging or OK.
    if (w.group->currentIndex() >= 0) row.group = w.group->currentIndex();
  }
}

// Takes the group from the combo box, so that a new choice is coloured before it is stored. With
// no choice it falls back to the number in the table, after checking that the row exists, and
// passes it on even when it lies outside the list.
void CTextListeDlg::Paint(std::size_t i) {
  const RowWidgets& w = rows_[i];
  int group = w.group->currentIndex();
  if (group < 0 && logic_.First() + static_cast<int>(i) < logic_.Count())
    group = logic_.RowAt(logic_.First() + static_cast<int>(i)).group;
  const Colour c = TextListLogic::SwatchColour(settings_, group);
  QPalette palette = w.swatch->palette();
  palette.setColor(QPalette::Window, QColor(c.Red(), c.Green(), c.Blue()));
  w.swatch->setPalette(palette);
}

// Losing the focus to another window counts as leaving the field too. The whole page is stored,
// not just the field left, because Show() then rewrites every visible row from the table. The
// event still goes to the base class, so the field handles its loss of focus as usual.
bool CTextListeDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched)) {
    Store();
    logic_.LeaveStationEdit();
    Show();
  }
  return QDialog::eventFilter(watched, event);
}

// Texts and groups have no handler that stores them as they are edited, so what was last entered
// on this page reaches the table here.
void CTextListeDlg::accept() {
  Store();
  QDialog::accept();
}

}  // namespace rilvex
