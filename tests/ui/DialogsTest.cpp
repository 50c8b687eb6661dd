/*
 * Checks the texts of the about dialog and how a message box turns a click or a rejection into an
 * answer. A prompt returns once its box is closed, so the tests queue a handler with WhenOpen
 * first. The handler runs from a timer while the box is open, copies what it shows into locals
 * where needed, and closes it. The expectations on those locals follow after the prompt has
 * returned.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <functional>

#include "AboutDlg.h"
#include "DialogDriver.h"
#include "MessageBoxPrompts.h"

namespace rilvex {
namespace {

using namespace driver;

TEST(AboutDlg, ShowsNameVersionAndPurpose) {
  CAboutDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Info über Rilvex"));
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("productName"))->text(),
            QStringLiteral("Rilvex 4.5.51"));
  EXPECT_EQ(
      dialog.findChild<QLabel*>(QStringLiteral("purpose"))->text(),
      QStringLiteral("Programm zur Darstellung und Auswertung der \nMessdaten von Planografen"));
}

TEST(MessageBoxPrompts, QuestionShowsItsButtonsAndReturnsTheClickedOne) {
  MessageBoxPrompts prompts(nullptr);
  QString title;
  QString text;
  bool yesIsDefault = false;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenOpen<QMessageBox>([&](QMessageBox& box) {
    title = box.windowTitle();
    text = box.text();
    icon = box.icon();
    yesIsDefault = box.defaultButton() == Button(box, QStringLiteral("&Ja"));
    Button(box, QStringLiteral("&Nein"))->click();
  });
  // \xC4 is one byte, Ä in Windows-1252, so the comparison with the Unicode text below also checks
  // the conversion.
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
  // QDialog calls reject() for Escape. The default passed is Ok, so Cancel shows that rejecting
  // the box does not fall back to the default.
  WhenOpen<QMessageBox>([](QMessageBox& box) { box.reject(); });
  EXPECT_EQ(prompts.AskOkCancel("Weiter?", PromptAnswer::Ok), PromptAnswer::Cancel);

  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenOpen<QMessageBox>([&](QMessageBox& box) {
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
