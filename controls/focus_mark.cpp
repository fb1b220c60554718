/*
 * Draws a white dotted frame on the outermost pixels of the area, every other pixel starting at
 * its top-left corner; an area less than two pixels wide or high gets none.
 */
#include "controls/focus_mark.h"

namespace {
constexpr platform::Colour kMarkColour = platform::Rgb(255, 255, 255);
}  // namespace

void DrawFocusMark(platform::DrawContext& dc, platform::Rect area) {
  if (area.width < 2 || area.height < 2) return;
  for (int x = area.x; x < area.Right(); x += 2) {
    dc.SetPixel(x, area.y, kMarkColour);
    dc.SetPixel(x, area.Bottom() - 1, kMarkColour);
  }
  for (int y = area.y; y < area.Bottom(); y += 2) {
    dc.SetPixel(area.x, y, kMarkColour);
    dc.SetPixel(area.Right() - 1, y, kMarkColour);
  }
}
