#pragma once

#include "platform/raster/bitmap.h"
#include "platform/trackbar.h"

// The sensitivity slider of the settings window: a trackbar whose channel and
// thumb are painted from bitmaps at its custom-draw stages. The channel bitmap
// is stretched over the whole control; the thumb (its pressed look while the
// user holds it) is stretched into the trackbar's thumb rectangle, white
// pixels left out.
class CMirSlider : public platform::Trackbar {
 public:
  static constexpr int kThumbId = 241;
  static constexpr int kPressedThumbId = 242;
  static constexpr platform::Colour kTransparent = platform::Rgb(255, 255, 255);

  // The channel bitmap, then the thumbs (the plain one in place of a missing
  // pressed one). Bitmap mode is on once channel and thumb are loaded.
  void LoadSliderBitmaps(int channelId);
  bool BitmapMode() const { return bitmapMode_; }

 protected:
  DrawAnswer OnCustomDraw(const CustomDraw& draw) override;

 private:
  platform::Bitmap channel_;
  platform::Bitmap thumb_;
  platform::Bitmap pressedThumb_;
  bool bitmapMode_ = false;
};
