#pragma once

#include "platform/messages.h"

// The system's connection may have changed: posted by the platform to the main
// window, which hands it to its map view.
inline constexpr platform::MessageId WM_NETWORK_CHANGED = platform::kUserMessage + 0x140;
