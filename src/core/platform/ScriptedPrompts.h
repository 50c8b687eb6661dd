// Prompts that answer from a script instead of a person: every message is kept, and
// each question takes the next scripted answer, or its default when none is left.
// For tests, and for the batch tool, which cannot ask.
#pragma once

#include <deque>
#include <vector>

#include "platform/Prompts.h"

namespace rilvex {

class ScriptedPrompts : public Prompts {
 public:
  PromptAnswer Show(const PromptMessage& message) override {
    shown_.push_back(message);
    if (message.buttons == PromptButtons::Ok || answers_.empty()) return message.defaultAnswer;
    const PromptAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

  void QueueAnswer(PromptAnswer answer) { answers_.push_back(answer); }
  const std::vector<PromptMessage>& Shown() const { return shown_; }

 private:
  std::deque<PromptAnswer> answers_;
  std::vector<PromptMessage> shown_;
};

}  // namespace rilvex
