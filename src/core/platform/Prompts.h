// The program's message boxes. The engine never shows a window: it asks through this
// interface, which the desktop program answers with message boxes and the batch tool
// on the terminal. Texts are Windows-1252; "\n" breaks a line.
#pragma once

#include <string>
#include <string_view>

namespace rilvex {

enum class PromptIcon { Error, Warning, Information, Stop };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct PromptMessage {
  std::string text;
  std::string title;  // empty: the program's name
  PromptIcon icon = PromptIcon::Information;
  PromptButtons buttons = PromptButtons::Ok;
  PromptAnswer defaultAnswer = PromptAnswer::Ok;
};

class Prompts {
 public:
  virtual ~Prompts() = default;

  virtual PromptAnswer Show(const PromptMessage& message) = 0;

  void Error(std::string_view text, std::string_view title = {}) {
    Tell(PromptIcon::Error, text, title);
  }
  void Warning(std::string_view text, std::string_view title = {}) {
    Tell(PromptIcon::Warning, text, title);
  }
  void Information(std::string_view text, std::string_view title = {}) {
    Tell(PromptIcon::Information, text, title);
  }
  void Stop(std::string_view text, std::string_view title = {}) {
    Tell(PromptIcon::Stop, text, title);
  }
  // Yes, No or Cancel.
  PromptAnswer AskYesNoCancel(std::string_view text, PromptAnswer defaultAnswer,
                              std::string_view title = {}, PromptIcon icon = PromptIcon::Warning) {
    return Show(
        {std::string(text), std::string(title), icon, PromptButtons::YesNoCancel, defaultAnswer});
  }
  // Yes or No.
  PromptAnswer AskYesNo(std::string_view text, PromptAnswer defaultAnswer,
                        std::string_view title = {}, PromptIcon icon = PromptIcon::Warning) {
    return Show({std::string(text), std::string(title), icon, PromptButtons::YesNo, defaultAnswer});
  }
  // Ok or Cancel.
  PromptAnswer AskOkCancel(std::string_view text, PromptAnswer defaultAnswer,
                           std::string_view title = {}, PromptIcon icon = PromptIcon::Warning) {
    return Show(
        {std::string(text), std::string(title), icon, PromptButtons::OkCancel, defaultAnswer});
  }

 private:
  void Tell(PromptIcon icon, std::string_view text, std::string_view title) {
    Show({std::string(text), std::string(title), icon, PromptButtons::Ok, PromptAnswer::Ok});
  }
};

}  // namespace rilvex
