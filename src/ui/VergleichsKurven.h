// "Vergleichsfahrten": up to four further measurement files of the same road, each with
// an offset and a mirror box, drawn beside the main drive.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "document/ComparisonDrives.h"
#include "platform/Profile.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace rilvex {

class CVergleichsKurven : public QDialog {
  Q_OBJECT
 public:
  // The file chosen for a slot, or empty when the user cancelled; given the file last
  // chosen for the slot and the filter.
  using FileChooser = std::function<QString(const QString& initial, const QString& filter)>;

  CVergleichsKurven(VergleichsKurvenLogic& logic, Profile& profile, QWidget* parent = nullptr);

  // Replaces the file-open dialog, for tests.
  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
  void accept() override;  // the typed texts reach the logic first

 private:
  struct Row {
    QLineEdit* path;
    QLineEdit* offset;
    QCheckBox* mirror;
    QLabel* from;
    QLabel* to;
    QLabel* onDiagram;
  };
  void Choose(int i);
  void ShowSlot(int i);
  // The range slot i's curve will have on the diagram, as its fields stand now.
  void ShowDiagramRange(int i);

  VergleichsKurvenLogic& logic_;
  Profile& profile_;
  FileChooser chooser_;
  std::array<Row, 4> rows_{};
};

}  // namespace rilvex
