// The engine's prompts as message boxes, with German buttons.
#pragma once

#include "platform/Prompts.h"

class QWidget;

namespace rilvex {

class MessageBoxPrompts : public Prompts {
 public:
  // `parent` may be null; it is only borrowed.
  explicit MessageBoxPrompts(QWidget* parent) : parent_(parent) {}

  PromptAnswer Show(const PromptMessage& message) override;

 private:
  QWidget* parent_;
};

}  // namespace rilvex
