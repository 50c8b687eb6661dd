#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "AboutDlg.h"
#include "MessageBoxPrompts.h"

namespace rilvex {
namespace {

TEST(AboutDlg, ShowsNameVersionAndPurpose) {
  CAboutDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Info über Rilvex"));
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("productName"))->text(),
            QStringLiteral("Rilvex 4.5.51"));
  EXPECT_EQ(
      dialog.findChild<QLabel*>(QStringLiteral("purpose"))->text(),
      QStringLiteral("Programm zur Darstellung und Auswertung der \nMessdaten von Planografen"));
}

// Runs `act` on the message box once it is open.
void WhenBoxOpens(std::function<void(QMessageBox&)> act) {
  QTimer::singleShot(0, [act] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
        act(*box);
        return;
      }
    }
    ADD_FAILURE() << "no message box open";
  });
}

QPushButton* ButtonNamed(QMessageBox& box, const QString& text) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text() == text) return qobject_cast<QPushButton*>(button);
  }
  return nullptr;
}

TEST(MessageBoxPrompts, QuestionShowsItsButtonsAndReturnsTheClickedOne) {
  MessageBoxPrompts prompts(nullptr);
  QString title;
  QString text;
  bool yesIsDefault = false;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenBoxOpens([&](QMessageBox& box) {
    title = box.windowTitle();
    text = box.text();
    icon = box.icon();
    yesIsDefault = box.defaultButton() == ButtonNamed(box, QStringLiteral("&Ja"));
    ButtonNamed(box, QStringLiteral("&Nein"))->click();
  });
  const PromptAnswer answer =
      prompts.AskYesNoCancel("\xC4nderungen speichern?", PromptAnswer::Yes, "Fehler 7722");
  EXPECT_EQ(answer, PromptAnswer::No);
  EXPECT_EQ(title, QStringLiteral("Fehler 7722"));
  EXPECT_EQ(text, QStringLiteral("Änderungen speichern?"));
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_TRUE(yesIsDefault);
}

TEST(MessageBoxPrompts, EscapeCancelsAndPlainMessagesCarryTheProgramName) {
  MessageBoxPrompts prompts(nullptr);
  WhenBoxOpens([](QMessageBox& box) { box.reject(); });
  EXPECT_EQ(prompts.AskOkCancel("Weiter?", PromptAnswer::Ok), PromptAnswer::Cancel);

  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenBoxOpens([&](QMessageBox& box) {
    title = box.windowTitle();
    icon = box.icon();
    box.buttons().first()->click();
  });
  prompts.Stop("FEHLER\r\nDieses Dateiformat wird nicht unterst\xFCtzt!");
  EXPECT_EQ(title, QStringLiteral("Rilvex"));
  EXPECT_EQ(icon, QMessageBox::Critical);
}

}  // namespace
}  // namespace rilvex
