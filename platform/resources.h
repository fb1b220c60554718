#pragma once

#include "platform/raster/bitmap.h"

namespace platform {

// The program's numbered bitmap resources. Returns an empty bitmap for an unknown id.
// Unpacked on first use and kept for the whole run.
const Bitmap& LoadBitmapResource(int id);
// Unpacked anew on every call and kept by nobody: for a window's large skin,
// drawn only when the window is erased (two to four milliseconds for the largest).
Bitmap UnpackBitmapResource(int id);
bool HasBitmapResource(int id);

}  // namespace platform
