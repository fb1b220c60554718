#pragma once

#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// What a top-level window's place on the screen is weighed against, all in
// screen coordinates: the work area of its monitor (the screen less its panels)
// and, when it has an owner, the owner's window and the controls on it.
struct ScreenSurroundings {
  Rect workArea;
  std::optional<Rect> owner;
  std::vector<Rect> ownerControls;
};

// `bounds` moved as little as it takes to lie inside `area`; a side longer than
// the area's starts at the area's start.
Rect KeepInside(Rect bounds, Rect area);

// A rectangle of `size` centred on `over`.
Rect CentredOn(Rect over, Size size);

// Where a top-level window the program puts at `wanted` goes: there, when that
// lies inside the work area. Otherwise at a place inside the work area that
// covers the fewest of its owner's controls, then the least of its owner, then
// lies nearest to `wanted`: beside or below its owner where there is room.
Rect PlaceOnScreen(Rect wanted, const ScreenSurroundings& around);

}  // namespace platform
