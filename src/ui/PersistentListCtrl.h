// A report list with whole-row selection whose column widths and order outlive it: they
// are kept in the profile section "Spaltenbreiten", one subsection per dialog, and come
// back the next time that dialog's list is made. "Fensterlayout zurücksetzen" removes
// the section, so that every list starts again with its built-in widths.
#pragma once

#include <QStringList>
#include <QTreeWidget>
#include <vector>

#include "platform/Profile.h"

namespace rilvex {

class CPersistentListCtrl : public QTreeWidget {
  Q_OBJECT
 public:
  static constexpr const char* kProfileSection = "Spaltenbreiten";

  struct Column {
    QString title;
    Qt::Alignment alignment = Qt::AlignLeft;
    int width = 80;  // pixels; 0 hides the column until the user widens it
    // The widest text the column is meant to show in full, such as "99999.9".
    QString sample = {};
  };

  // Without a profile of its own the list keeps its columns in the application's.
  CPersistentListCtrl(const QString& dialogName, QWidget* parent = nullptr,
                      Profile* profile = nullptr);
  ~CPersistentListCtrl() override;

  // The profile of every list made without one; the main window sets it.
  static void SetApplicationProfile(Profile* profile);

  // The columns with their built-in widths, then the stored widths and order over them.
  void SetColumns(const std::vector<Column>& columns);
  // A column's width without stored widths: its pixels scaled from the 8-point dialog
  // font they were chosen for to the font in use, and wide enough for its title and its
  // sample. A hidden column stays 0.
  int BuiltInWidth(int column) const;
  // The width the column's title needs in the header.
  int TitleWidth(int column) const;
  const std::vector<Column>& Columns() const { return columns_; }
  // A row of texts, each aligned as its column.
  QTreeWidgetItem* AddRow(const QStringList& texts);
  // The selected row, -1 for none.
  int SelectedRow() const;
  void SelectRow(int row);
  // The current widths and order into the profile; also done when the list goes.
  void SaveColumns();

 private:
  std::string Section() const;

  QString dialogName_;
  Profile* profile_;
  std::vector<Column> columns_;
};

}  // namespace rilvex
