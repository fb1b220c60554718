#pragma once

// Header only: the display tests use it without the test support library.

#include <cstdio>
#include <string>

#include "platform/raster/bitmap.h"

// The picture a command writes to its standard output as a binary PPM (P6,
// 8 bits a channel), such as ImageMagick's "convert FILE ppm:-" or pdftoppm;
// empty when it writes none.
inline platform::Bitmap PictureFromCommand(const std::string& command) {
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  int width = 0, height = 0, max = 0;
  platform::Bitmap picture;
  if (std::fscanf(pipe, "P6 %d %d %d", &width, &height, &max) == 3 && max == 255 && std::fgetc(pipe) != EOF) {
    picture = platform::Bitmap(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        int r = std::fgetc(pipe), g = std::fgetc(pipe), b = std::fgetc(pipe);
        picture.SetPixel(x, y, platform::Rgb(r, g, b));
      }
  }
  ::pclose(pipe);
  return picture;
}
