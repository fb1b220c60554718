#pragma once

#include "platform/window.h"

namespace platform {

// A child window that shows its parent's surface where it lies: the host of a
// native control that has no background of its own, over a skin's frame.
class SeeThroughWindow : public Window {
 protected:
  bool OnEraseBackground(DrawContext& dc) override {
    if (Window* parent = Parent()) {
      Rect at = Bounds();
      dc.Copy(0, 0, at.width, at.height, parent->Surface(), at.x, at.y);
    }
    return true;
  }
};

}  // namespace platform
