#pragma once

#include "platform/window.h"

// The static frame the video screen lies over (control 1051). It passes presses
// on to the main window, so that before any clip is open a press there drags the
// window like the rest of the skin.
class VideoHostFrame : public platform::Window {
 protected:
  platform::HitTest OnHitTest(platform::Point) override { return platform::HitTest::Transparent; }
};
