#pragma once

#include "platform/draw_context.h"
#include "platform/geometry.h"

// The mark a skinned control draws while it has the keyboard focus (once the
// user moves the focus by the keyboard): a dotted frame just inside `area`,
// light on the dark skins.
void DrawFocusMark(platform::DrawContext& dc, platform::Rect area);
