#pragma once

#include "platform/geometry.h"

// The largest rectangle of the picture's proportions that fits in `area`, at
// the area's top-left corner: the full width when the picture is relatively
// wider than the area, else the full height, the other side worked out in
// whole numbers (multiplication first, the division truncating). Empty when
// either size is empty.
platform::Rect FitPicture(platform::Size picture, platform::Size area);

// The same rectangle in the middle of the area.
platform::Rect FitPictureCentred(platform::Size picture, platform::Size area);
