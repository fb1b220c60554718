#pragma once

#include <string>

#include "platform/raster/bitmap.h"

namespace platform::raster {

// The bitmap as a PNG file's bytes (8-bit RGB); empty for an empty bitmap.
std::string PngBytes(const Bitmap& picture);

}  // namespace platform::raster
