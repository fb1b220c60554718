#pragma once

#include <cairo.h>

namespace art {

// The icon is drawn on a square of this many units; outside its rounded key it
// leaves the surface untouched (transparent on a fresh surface).
inline constexpr int kAppIconUnits = 48;

// Draws the icon at the current transformation, one unit a pixel unless scaled.
void PaintAppIcon(cairo_t* cr);

}  // namespace art
