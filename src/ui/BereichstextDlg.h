// Dialog 151 "Bereichstext einfügen": both ends of a new range text, each both ways,
// and its text.
#pragma once

#include <QDialog>
#include <array>

#include "view/TextBoxes.h"

class QLineEdit;

namespace rilvex {

class CBereichstextDlg : public QDialog {
  Q_OBJECT
 public:
  CBereichstextDlg(BereichstextLogic& logic, QWidget* parent = nullptr);

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Edit = BereichstextLogic::Edit;
  static constexpr std::array<Edit, 4> kEdits = {Edit::FromAdjusted, Edit::ToAdjusted,
                                                 Edit::FromInFile, Edit::ToInFile};
  void Show();
  QLineEdit*& Field(Edit edit) { return stations_[static_cast<std::size_t>(edit)]; }

  BereichstextLogic& logic_;
  std::array<QLineEdit*, 4> stations_{};  // 1033 1032 1034 1035
  QLineEdit* text_;                       // 1040
};

}  // namespace rilvex
