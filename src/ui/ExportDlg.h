// "Messdatenexport": the measured points of the main drive as IMEXPORT001 text, into a
// file or onto the clipboard, with the decimal character and separator chosen here.
#pragma once

#include <QDialog>
#include <functional>

#include "document/ExportLogic.h"

class QButtonGroup;
class QLineEdit;

namespace rilvex {

class CExportDlg : public QDialog {
  Q_OBJECT
 public:
  // The file to write, or empty when the user cancelled; given the proposed file name.
  // It asks before an existing file is replaced.
  using SaveChooser = std::function<QString(const QString& proposed)>;

  CExportDlg(ExportLogic& logic, QWidget* parent = nullptr);

  // Replaces the file-save dialog, for tests.
  void SetSaveChooser(SaveChooser chooser) { chooser_ = std::move(chooser); }

 private:
  void ReadControls();
  void SaveToFile();
  void CopyToClipboard();

  ExportLogic& logic_;
  SaveChooser chooser_;
  QButtonGroup* decimal_;
  QButtonGroup* separator_;
  QLineEdit* other_;
};

}  // namespace rilvex
