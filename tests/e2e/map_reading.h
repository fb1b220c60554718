#pragma once

// The embedded map read off the screen: what it must show when centred on a
// place, drawn here from the same tile file the player was given, and how well
// the screen agrees with it.

#include <string>

#include "platform/raster/bitmap.h"

namespace map_reading {

// The embedded page's map canvas, at the main window's map area.
inline constexpr int kCanvasX = 630;
inline constexpr int kCanvasY = 62;
inline constexpr int kCanvasWidth = 355;
inline constexpr int kCanvasHeight = 357;
inline constexpr int kZoom = 14;

// The canvas centred on (latitude, longitude) at zoom 14 as the tiles of the
// MBTiles file draw it, shifted by (dx, dy) pixels; empty when a tile is missing.
platform::Bitmap ExpectedCanvas(const std::string& tileFile, double latitude, double longitude, int dx = 0,
                                int dy = 0);

// The share of sample points of the canvas, away from the zoom control, the
// attribution and the pin whose tip is at (pinX, pinY) (the canvas centre
// unless given), where `shown` equals `expected`.
double Agreement(const platform::Bitmap& shown, const platform::Bitmap& expected, int pinX = kCanvasWidth / 2,
                 int pinY = kCanvasHeight / 2);

// The pin's red body just above (x, y), where its tip marks the place.
bool PinAt(const platform::Bitmap& shown, int x, int y);
inline bool PinAtCentre(const platform::Bitmap& shown) { return PinAt(shown, kCanvasWidth / 2, kCanvasHeight / 2); }
// Whether the pin's red body shows anywhere on the canvas: the map moves its pin
// on a steady view and is centred again only near its edge.
bool PinShown(const platform::Bitmap& shown);

}  // namespace map_reading
