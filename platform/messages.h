#pragma once

#include <cstdint>

namespace platform {

using MessageId = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;

struct Message {
  MessageId id = 0;
  WParam wParam = 0;
  LParam lParam = 0;
};

// The first value free for a program's own messages.
inline constexpr MessageId kUserMessage = 0x0400;

// Results of a modal run.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

enum class Key {
  Other,
  Enter,
  Escape,
  Tab,
  BackTab,  // Shift+Tab
  Space,
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  Home,
  End,
};

// Where the pointer is on a window: on the window (Client), on the caption of a
// top-level window (Caption: a left press moves the window), or, for a child
// window, on its parent instead (Transparent), as over a static frame.
enum class HitTest { Client, Caption, Transparent };

}  // namespace platform
