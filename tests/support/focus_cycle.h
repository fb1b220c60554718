#pragma once

// The keyboard's way round a window: the windows that take the focus as Tab
// (or Shift+Tab) is pressed again and again on the simulated desktop.

#include <algorithm>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/window.h"

// The focus after each press of `key` in the active window, until it comes back
// to where it began or `limit` presses have gone by; the last entry is then the
// start again.
inline std::vector<platform::Window*> FocusCycle(platform::headless::HeadlessBackend& backend, platform::Key key,
                                                 int limit = 100) {
  platform::Window* start = platform::Window::FocusWindow();
  std::vector<platform::Window*> visited;
  for (int i = 0; i < limit; ++i) {
    backend.PressKey(key);
    visited.push_back(platform::Window::FocusWindow());
    if (visited.back() == start) break;
  }
  return visited;
}

// Whether `backward` visits the windows of `forward` in the opposite order, both
// ending where they began, each window once.
inline bool GoesRoundBothWays(const std::vector<platform::Window*>& forward,
                              const std::vector<platform::Window*>& backward) {
  if (forward.empty() || forward.size() != backward.size() || forward.back() != backward.back()) return false;
  std::vector<platform::Window*> once = forward;
  std::sort(once.begin(), once.end());
  if (std::adjacent_find(once.begin(), once.end()) != once.end()) return false;
  // Forward a b c S, backward c b a S.
  for (std::size_t i = 0; i + 1 < forward.size(); ++i)
    if (forward[i] != backward[forward.size() - 2 - i]) return false;
  return true;
}
