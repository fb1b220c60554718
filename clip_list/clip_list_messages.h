#pragma once

#include "platform/messages.h"

// The clip list → its parent: a file was added (wParam 0, lParam its row); play it.
inline constexpr platform::MessageId WM_CLIP_OPENED = 0x2404;

// Timer of the clip list's window: play the clip a double click opened.
inline constexpr int TIMER_PENDING_PLAY = 1000;
