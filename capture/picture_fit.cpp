/*
 * Finds the largest rectangle with the picture's proportions inside an area, with a full-width or
 * full-height side. Both cross products are computed in 64 bits, so products of two int sizes
 * cannot overflow; the centred form moves the rectangle to the middle of the area.
 */
#include "capture/picture_fit.h"

#include <cstdint>

platform::Rect FitPicture(platform::Size picture, platform::Size area) {
  if (picture.width <= 0 || picture.height <= 0 || area.width <= 0 || area.height <= 0) return {};
  const std::int64_t widthLimited = std::int64_t{area.width} * picture.height;
  const std::int64_t heightLimited = std::int64_t{area.height} * picture.width;
  if (widthLimited <= heightLimited)
    return {0, 0, area.width, static_cast<int>(widthLimited / picture.width)};
  return {0, 0, static_cast<int>(heightLimited / picture.height), area.height};
}

platform::Rect FitPictureCentred(platform::Size picture, platform::Size area) {
  platform::Rect fit = FitPicture(picture, area);
  fit.x = (area.width - fit.width) / 2;
  fit.y = (area.height - fit.height) / 2;
  return fit;
}
