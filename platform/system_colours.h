#pragma once

#include "platform/draw_context.h"
#include "platform/raster/bitmap.h"

namespace platform {

// The desktop's colours for controls that draw the system's own look.
inline constexpr Colour kButtonFace = Rgb(240, 240, 240);
inline constexpr Colour kButtonShadow = Rgb(160, 160, 160);
inline constexpr Colour kButtonDarkShadow = Rgb(105, 105, 105);
inline constexpr Colour kButtonHighlight = Rgb(255, 255, 255);
inline constexpr Colour kButtonText = Rgb(0, 0, 0);
inline constexpr Colour kGrayText = Rgb(109, 109, 109);

// A one-pixel raised (light above and left) or sunken edge along the inside of `r`.
inline void DrawEdge(DrawContext& dc, Rect r, bool raised) {
  Colour topLeft = raised ? kButtonHighlight : kButtonShadow;
  Colour bottomRight = raised ? kButtonDarkShadow : kButtonHighlight;
  dc.Line(r.x, r.y, r.Right() - 1, r.y, topLeft);
  dc.Line(r.x, r.y, r.x, r.Bottom() - 1, topLeft);
  dc.Line(r.x, r.Bottom() - 1, r.Right(), r.Bottom() - 1, bottomRight);
  dc.Line(r.Right() - 1, r.y, r.Right() - 1, r.Bottom(), bottomRight);
}

}  // namespace platform
