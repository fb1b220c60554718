/*
 * Paints a journey button by hand: the face is filled lighter when selected, a one-pixel frame
 * turns light blue when focused, and the label is centred in the fixed font and greyed when
 * disabled.
 */
#include "map/journey_button.h"

#include "platform/draw_context.h"

namespace {
constexpr platform::raster::Font kLabelFont{"Liberation Sans", 9};
}  // namespace

void JourneyButton::DrawItem(platform::DrawContext& dc, const ItemState& state) {
  const platform::Size size = dc.GetSize();
  const platform::Colour face = state.selected ? platform::Rgb(58, 70, 86) : platform::Rgb(40, 48, 60);
  const platform::Colour edge = state.focused ? platform::Rgb(150, 190, 230) : platform::Rgb(90, 104, 122);
  dc.FillRect({0, 0, size.width, size.height}, face);
  dc.Line(0, 0, size.width - 1, 0, edge);
  dc.Line(size.width - 1, 0, size.width - 1, size.height - 1, edge);
  dc.Line(size.width - 1, size.height - 1, 0, size.height - 1, edge);
  dc.Line(0, size.height - 1, 0, 0, edge);
  const platform::Size text = platform::raster::TextExtent(label_, kLabelFont);
  // A selected button draws its label one pixel right and one pixel down, so it looks pressed in.
  const int push = state.selected ? 1 : 0;
  dc.Text((size.width - text.width) / 2 + push, (size.height - text.height) / 2 + push, label_, kLabelFont,
          state.disabled ? platform::Rgb(110, 110, 110) : platform::Rgb(228, 232, 238));
}
