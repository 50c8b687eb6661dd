// The engine's messages on the terminal: rilvex-batch cannot ask, so every question
// takes its default answer, and every message goes to stderr.
#pragma once

#include "platform/Prompts.h"

namespace rilvex {

class TerminalPrompts : public Prompts {
 public:
  PromptAnswer Show(const PromptMessage& message) override;
};

}  // namespace rilvex
