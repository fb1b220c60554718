/*
 * Resolves the stored rectangles at each Draw, so an empty source means the whole picture and an
 * empty destination the whole client area, and draws into the window's backing bitmap.
 */
#include "platform/video_target.h"

#include "platform/draw_context.h"

namespace platform {

void VideoTarget::SetPosition(Rect source, Rect destination) {
  source_ = source;
  destination_ = destination;
}

bool VideoTarget::Draw(Size size, const DrawPicture& draw) const {
  // The window is looked up by handle on every draw, so one destroyed since SetWindow gives false.
  Window* window = Window::FromHandle(window_);
  if (window == nullptr) return false;
  const Rect from = source_.Empty() ? Rect{0, 0, size.width, size.height} : source_;
  const Rect to = destination_.Empty() ? window->ClientRect() : destination_;
  DrawContext dc = window->GetDC();
  draw(dc.Target(), to, from);
  dc.Touched(to);
  return true;
}

}  // namespace platform
