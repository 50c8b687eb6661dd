/*
 * Prints a message's text to stderr with plain newlines and returns its default answer without
 * waiting for input.
 */
#include "TerminalPrompts.h"

#include <QTextStream>

#include "qt/QtText.h"

namespace rilvex {

PromptAnswer TerminalPrompts::Show(const PromptMessage& message) {
  QString text = ToQString(message.text);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QTextStream(stderr) << text << "\n";
  return message.defaultAnswer;
}

}  // namespace rilvex
