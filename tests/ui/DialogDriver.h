// What the widget tests use to drive the program offscreen: answering a dialog from
// inside the modal exec that opens it, finding buttons and named children, typing into
// a field, and a main window with a generated measurement file beside it.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPoint>
#include <QPushButton>
#include <QSize>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "Commands.h"
#include "DiagramView.h"
#include "Dialogs.h"
#include "MainFrame.h"
#include "SampleGenerator.h"
#include "platform/MemoryProfile.h"

namespace rilvex::driver {

// Runs `act` on the first visible top-level widget of type W once it is open (inside
// the modal exec that opens it), looking again for a while; counts how often it ran.
template <typename W>
void WhenOpen(std::function<void(W&)> act, int* seen = nullptr, int tries = 300) {
  QTimer::singleShot(10, [act, seen, tries] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* found = qobject_cast<W*>(widget); found && found->isVisible()) {
        if (seen) ++*seen;
        act(*found);
        return;
      }
    }
    if (tries > 0)
      WhenOpen<W>(act, seen, tries - 1);
    else
      ADD_FAILURE() << "nothing open";
  });
}

inline QPushButton* Button(QWidget& parent, const QString& text) {
  for (QPushButton* button : parent.findChildren<QPushButton*>())
    if (button->text() == text) return button;
  ADD_FAILURE() << "no button " << text.toStdString();
  return nullptr;
}

inline void ClickButton(QWidget& parent, const QString& text) {
  if (QPushButton* button = Button(parent, text)) button->click();
}

template <typename W>
W* Child(QWidget& parent, const QString& name) {
  W* child = parent.findChild<W*>(name);
  EXPECT_NE(child, nullptr) << name.toStdString();
  return child;
}

// The text typed, then the focus leaves the field (sent, since an offscreen window
// need not be active to get it).
inline void Type(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(edit, &out);
}

// The next message box: its text and icon kept, closed with its first button.
inline void AnswerNextBox(QString* text = nullptr, QMessageBox::Icon* icon = nullptr) {
  WhenOpen<QMessageBox>([text, icon](QMessageBox& box) {
    if (text) *text = box.text();
    if (icon) *icon = box.icon();
    box.buttons().first()->click();
  });
}

// The next message box answered with the button `answer`, its text kept.
inline void AnswerBox(const QString& answer, QString* text = nullptr) {
  WhenOpen<QMessageBox>([answer, text](QMessageBox& box) {
    if (text) *text = box.text();
    for (QAbstractButton* button : box.buttons())
      if (button->text() == answer) return button->click();
    ADD_FAILURE() << "no button " << answer.toStdString();
    box.reject();
  });
}

inline std::string ReadBytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A main window shown offscreen, with a generated measurement file in a folder of its
// own. SetUp writes the usual sample; a test that wants another calls WriteSample and
// ShowFrame itself.
class MainFrameTest : public ::testing::Test {
 protected:
  static samplegen::SampleOptions UsualSample() {
    return {.layout = samplegen::Layout::DatumColumns, .points = 3500, .seed = 5};
  }

  void SetUp() override {
    WriteSample(UsualSample());
    ShowFrame({1700, 1100});
  }
  void WriteSample(const samplegen::SampleOptions& options,
                   const QString& name = QStringLiteral("fahrt.csv")) {
    sample_ = samplegen::GenerateSample(options);
    path_ = dir_.filePath(name);
    std::ofstream(path_.toStdString(), std::ios::binary) << sample_;
  }
  void ShowFrame(QSize size) {
    frame_ = std::make_unique<CMainFrame>(app_, profile_);
    frame_->resize(size);
    frame_->show();
  }
  // A file opened for the first time: the first-open dialog is accepted (and counted).
  CRilvexView* OpenFirstTime(const QString& path, int* firstDialogs = nullptr) {
    WhenOpen<CVorabanpassungenDlg>([](CVorabanpassungenDlg& d) { d.accept(); }, firstDialogs);
    return frame_->OpenDocument(path);
  }
  CRilvexView* OpenFirstTime() { return OpenFirstTime(path_); }
  // The document closed and opened again: known now, so no first-open dialog.
  CRilvexView* Reopen() {
    frame_->Command(CommandId::FileClose)->trigger();
    QApplication::processEvents();
    return frame_->OpenDocument(path_);
  }
  // A viewport point inside the first strip whose station is `station`.
  static QPoint PointAt(CRilvexView& view, int station) {
    for (int y = 60; y < 200; y += 20)
      for (int x = 0; x < view.viewport()->width(); ++x)
        if (view.StationAt({x, y}) == station) return {x, y};
    ADD_FAILURE() << "no point shows station " << station;
    return {};
  }
  QAction* Command(CommandId id) { return frame_->Command(id); }

  QTemporaryDir dir_;
  std::string sample_;
  QString path_;
  ApplicationContext app_;
  MemoryProfile profile_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace rilvex::driver
