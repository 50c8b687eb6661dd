/*
 * A flat, single-selection list whose column widths and order survive between uses. SetColumns
 * defines the columns and applies the layout stored in the profile, falling back on computed
 * widths; SaveColumns, also run by the destructor, writes the current layout back. Both use the
 * same section, built from the dialog name, so lists with equal names share one layout. A list
 * uses its own profile if it has one, else the application-wide one, and without either nothing is
 * stored.
 */
#include "PersistentListCtrl.h"

#include <QHeaderView>
#include <QStyleOptionHeader>
#include <algorithm>
#include <cmath>

#include "qt/QtText.h"

namespace rilvex {

namespace {

// Borrowed, never deleted here. Lists read it when they are destroyed as well, so it has to stay
// valid until the last of them is gone, or be set back to null before.
Profile* applicationProfile = nullptr;

// The average character width, in pixels, of the 8-point dialog font the built-in widths
// were chosen for.
constexpr double kDesignCharWidth = 6.0;

// "50,50,80": one number per column, or nothing when the text does not have exactly
// `count` numbers of at least 0.
std::vector<int> ParseNumbers(const std::string& text, int count) {
  // With a count of 3, "50,50,80" gives three numbers, while "50,80", "50,,80" and "50,-1,80" give
  // an empty vector. One bad entry rejects the whole text, so callers never see a partial layout.
  const QStringList parts = QString::fromLatin1(text).split(QLatin1Char(','));
  if (text.empty() || parts.size() != count) return {};
  std::vector<int> numbers;
  for (const QString& part : parts) {
    bool ok = false;
    const int n = part.trimmed().toInt(&ok);
    if (!ok || n < 0) return {};
    numbers.push_back(n);
  }
  return numbers;
}

std::string JoinNumbers(const std::vector<int>& numbers) {
  QStringList parts;
  for (const int n : numbers) parts << QString::number(n);
  return parts.join(QLatin1Char(',')).toStdString();
}

}  // namespace

CPersistentListCtrl::CPersistentListCtrl(const QString& dialogName, QWidget* parent,
                                         Profile* profile)
    : QTreeWidget(parent), dialogName_(dialogName), profile_(profile) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // A stretched last section would follow the width of the list, and that size would then be saved
  // as if the user had chosen it.
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(true);
}

// The header belongs to the base class and still exists at this point, so its sizes can be read.
CPersistentListCtrl::~CPersistentListCtrl() { SaveColumns(); }

void CPersistentListCtrl::SetApplicationProfile(Profile* profile) { applicationProfile = profile; }

std::string CPersistentListCtrl::Section() const {
  return std::string(kProfileSection) + "\\" + FromQString(dialogName_);
}

void CPersistentListCtrl::SetColumns(const std::vector<Column>& columns) {
  // Stored first, because BuiltInWidth and TitleWidth look the column up in columns_.
  columns_ = columns;
  const int count = static_cast<int>(columns.size());
  setColumnCount(count);
  QStringList titles;
  for (const Column& c : columns) titles << c.title;
  setHeaderLabels(titles);
  int narrowest = header()->minimumSectionSize();
  for (int i = 0; i < count; ++i) {
    const Column& c = columns[static_cast<std::size_t>(i)];
    headerItem()->setTextAlignment(i, c.alignment | Qt::AlignVCenter);
    narrowest = std::min(narrowest, c.width);
  }
  // The header holds sections to its minimum size, which would widen narrow columns. It is only
  // ever lowered: a minimum of 30 with a column of width 0 becomes 0, one with columns of 50 and
  // more stays 30.
  header()->setMinimumSectionSize(std::max(0, narrowest));

  Profile* profile = profile_ ? profile_ : applicationProfile;
  std::vector<int> widths;
  std::vector<int> order;
  if (profile) {
    widths = ParseNumbers(profile->GetString(Section(), "Breiten", ""), count);
    order = ParseNumbers(profile->GetString(Section(), "Reihenfolge", ""), count);
  }
  // Stored widths are the user's: taken as they are.
  for (int i = 0; i < count; ++i) {
    const int width = widths.empty() ? BuiltInWidth(i) : widths[static_cast<std::size_t>(i)];
    header()->resizeSection(i, width);
  }
  // The stored order is the visual place of each column; anything but a permutation is
  // ignored.
  std::vector<int> seen(static_cast<std::size_t>(count), 0);
  // For three columns "1,0,2" passes; "0,0,1" fails as 0 is seen twice, and "0,1,3" as 3 is out of
  // range. The range test comes first and guards the index into seen; negative numbers were
  // already refused by ParseNumbers.
  bool permutation = !order.empty();
  for (const int v : order) {
    if (v >= count || seen[static_cast<std::size_t>(v)]++) permutation = false;
  }
  if (permutation) {
    // Places are filled from left to right, so a move never disturbs those already done. The
    // visual index is asked for anew each time, since earlier moves shift it. An order of 2,0,1
    // puts column 1 first, then column 2, and column 0 ends up last.
    for (int place = 0; place < count; ++place) {
      for (int logical = 0; logical < count; ++logical) {
        if (order[static_cast<std::size_t>(logical)] == place) {
          header()->moveSection(header()->visualIndex(logical), place);
          break;
        }
      }
    }
  }
}

// Asks the style for the size of a header section with this title, so that its margins are
// included.
int CPersistentListCtrl::TitleWidth(int column) const {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return 0;
  QStyleOptionHeader option;
  option.initFrom(header());
  option.section = column;
  option.text = columns_[static_cast<std::size_t>(column)].title;
  option.fontMetrics = header()->fontMetrics();
  const QSize size =
      header()->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header());
  return size.width();
}

int CPersistentListCtrl::BuiltInWidth(int column) const {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return 0;
  const Column& c = columns_[static_cast<std::size_t>(column)];
  // A width of 0 keeps the column closed, however long its title or sample is.
  if (c.width <= 0) return 0;
  // Scales up for larger fonts but never down: with an average character width of 9 a width of 50
  // becomes 75, with 5 it stays 50. Title and sample can only widen the result.
  const double scale = std::max(1.0, fontMetrics().averageCharWidth() / kDesignCharWidth);
  int width = static_cast<int>(std::lround(c.width * scale));
  width = std::max(width, TitleWidth(column));
  if (!c.sample.isEmpty()) {
    // The cell's margins as the header's, so that the sample is not elided.
    const int margin =
        2 * header()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header());
    width = std::max(width, fontMetrics().horizontalAdvance(c.sample) + margin + 6);
  }
  return width;
}

QTreeWidgetItem* CPersistentListCtrl::AddRow(const QStringList& texts) {
  auto* item = new QTreeWidgetItem(this, texts);
  // Alignment is kept per item, so each row repeats that of its columns. Before SetColumns there
  // are none and the loop does nothing.
  for (int i = 0; i < columnCount() && i < static_cast<int>(columns_.size()); ++i)
    item->setTextAlignment(i, columns_[static_cast<std::size_t>(i)].alignment | Qt::AlignVCenter);
  return item;
}

int CPersistentListCtrl::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

// topLevelItem returns null for a row out of range, so -1, which SelectedRow gives for no
// selection, just clears the selection.
void CPersistentListCtrl::SelectRow(int row) {
  clearSelection();
  if (QTreeWidgetItem* item = topLevelItem(row)) {
    setCurrentItem(item);
    item->setSelected(true);
  }
}

void CPersistentListCtrl::SaveColumns() {
  Profile* profile = profile_ ? profile_ : applicationProfile;
  // A list that never got its columns must not overwrite a stored layout with empty texts.
  if (!profile || columns_.empty()) return;
  std::vector<int> widths;
  std::vector<int> order;
  for (int i = 0; i < columnCount(); ++i) {
    widths.push_back(header()->sectionSize(i));
    // Indexed by logical column with the visual place as value, as SetColumns expects it: columns
    // shown in the order 1, 2, 0 are saved as "2,0,1".
    order.push_back(header()->visualIndex(i));
  }
  profile->SetString(Section(), "Breiten", JoinNumbers(widths));
  profile->SetString(Section(), "Reihenfolge", JoinNumbers(order));
}

}  // namespace rilvex
