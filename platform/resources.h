#pragma once

#include "platform/raster/bitmap.h"

namespace platform {

class DrawContext;

// The program's numbered bitmap resources. Returns an empty bitmap for an unknown id.
// Unpacked on first use and kept for the whole run.
const Bitmap& LoadBitmapResource(int id);
// Unpacked anew on every call and kept by nobody.
Bitmap UnpackBitmapResource(int id);
// Draws the bitmap unscaled at (x, y) of the context, unpacked anew and kept by
// nobody: for a window's large skin, drawn only when the window is erased (two
// to four milliseconds for the largest). Where it fits wholly, it is unpacked
// straight into the context's target, with no bitmap of its own in between.
void DrawBitmapResource(DrawContext& dc, int x, int y, int id);
bool HasBitmapResource(int id);

}  // namespace platform
