// The remark editor "Überschreitung" of one exceedance.
#pragma once

#include <QDialog>

#include "evaluation/ExceedanceListLogic.h"
#include "platform/Profile.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace rilvex {

class CUeberschreitungBearbeitenDlg : public QDialog {
  Q_OBJECT
 public:
  // The station as the list shows it, the remark as stored ("{{CRLF}}"), the diagram flag.
  CUeberschreitungBearbeitenDlg(const QString& station, const std::string& remark,
                                bool printInDiagram, Profile& profile, QWidget* parent = nullptr);
  // After OK: the remark as stored and the flag.
  const std::string& Remark() const { return result_; }
  bool PrintInDiagram() const;

  void accept() override;

 private:
  void Show(const std::optional<std::string>& entry);

  Profile& profile_;
  RemarkEditorLogic logic_;
  QPlainTextEdit* remark_;
  QCheckBox* printInDiagram_;
  std::string result_;
};

}  // namespace rilvex
