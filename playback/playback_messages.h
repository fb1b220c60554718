#pragma once

#include "platform/messages.h"

// The playback engine's messages.
inline constexpr platform::MessageId WM_CLIP_ENDED = 0x2403;                         // engine or tick → main window
inline constexpr platform::MessageId WM_GRAPH_NOTIFY = platform::kUserMessage + 13;  // media graph → engine

// Timer of the engine's own window: the first-picture preview.
inline constexpr int TIMER_PREVIEW = 1;
