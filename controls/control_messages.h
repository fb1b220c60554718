#pragma once

#include "platform/messages.h"

// What the skinned controls tell their parent or each other.
inline constexpr platform::MessageId WM_SLIDER_DRAGGING = 0x28D1;  // slider → parent: control id, new position
inline constexpr platform::MessageId WM_SLIDER_RELEASED = 0x28D2;  // slider → parent: control id, position
inline constexpr platform::MessageId WM_RADIO_UNCHECK = platform::kUserMessage + 0x100;  // radio → group members
