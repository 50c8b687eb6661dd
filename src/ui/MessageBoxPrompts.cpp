/*
 * Turns a PromptMessage into a QMessageBox, blocks until the user has answered and hands back the
 * matching PromptAnswer. The text, icon and button set come from the message. While the buttons
 * are added, each is noted with the answer it stands for, and after exec() the clicked button is
 * looked up there.
 */
#include "MessageBoxPrompts.h"

#include <QMessageBox>
#include <QPushButton>
#include <map>

#include "qt/QtText.h"

namespace rilvex {

namespace {

// Error and Stop share one picture; Information leaves the switch and takes the final return.
QMessageBox::Icon IconOf(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Error:
    case PromptIcon::Stop:
      return QMessageBox::Critical;
    case PromptIcon::Warning:
      return QMessageBox::Warning;
    case PromptIcon::Information:
      break;
  }
  return QMessageBox::Information;
}

}  // namespace

PromptAnswer MessageBoxPrompts::Show(const PromptMessage& message) {
  QMessageBox box(parent_);
  box.setIcon(IconOf(message.icon));
  box.setWindowTitle(message.title.empty() ? QStringLiteral("Rilvex") : ToQString(message.title));
  box.setText(ToQString(message.text));

  // Each call builds its own map, because the buttons belong to the local box and are gone when
  // Show returns.
  std::map<QAbstractButton*, PromptAnswer> answers;
  auto add = [&](const QString& text, QMessageBox::ButtonRole role, PromptAnswer answer) {
    QPushButton* button = box.addButton(text, role);
    answers[button] = answer;
    if (answer == message.defaultAnswer) box.setDefaultButton(button);
    // Escape and the title bar's close button count as a click on the escape button, so both give
    // Cancel. For Yes/No none is set here, and Qt falls back on the only button with the No role.
    if (answer == PromptAnswer::Cancel) box.setEscapeButton(button);
  };
  switch (message.buttons) {
    case PromptButtons::Ok:
      add(QStringLiteral("OK"), QMessageBox::AcceptRole, PromptAnswer::Ok);
      break;
    case PromptButtons::OkCancel:
      add(QStringLiteral("OK"), QMessageBox::AcceptRole, PromptAnswer::Ok);
      add(QStringLiteral("Abbrechen"), QMessageBox::RejectRole, PromptAnswer::Cancel);
      break;
    case PromptButtons::YesNo:
      add(QStringLiteral("&Ja"), QMessageBox::YesRole, PromptAnswer::Yes);
      add(QStringLiteral("&Nein"), QMessageBox::NoRole, PromptAnswer::No);
      break;
    case PromptButtons::YesNoCancel:
      add(QStringLiteral("&Ja"), QMessageBox::YesRole, PromptAnswer::Yes);
      add(QStringLiteral("&Nein"), QMessageBox::NoRole, PromptAnswer::No);
      add(QStringLiteral("Abbrechen"), QMessageBox::RejectRole, PromptAnswer::Cancel);
      break;
  }
  box.exec();
  const auto it = answers.find(box.clickedButton());
  if (it != answers.end()) return it->second;
  // Closed without a button: Cancel where there is one, No for Yes/No, else OK.
  if (message.buttons == PromptButtons::Ok) return PromptAnswer::Ok;
  return message.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
}

}  // namespace rilvex
