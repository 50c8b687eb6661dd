/*
 * Keeps copies of whole surface states on a stack, so saves can nest.
 */
#include "platform/DrawingSurface.h"

namespace rilvex {

void DrawingSurface::SaveState() { saved_.push_back(state_); }

void DrawingSurface::RestoreState() {
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
}

}  // namespace rilvex
