#pragma once

#include <gst/gst.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/gtk/video_picture.h"

namespace platform::gtk {

struct FrameHandoff;

// The pictures of a playbin, handed from its streaming threads to the
// user-interface thread. An appsink takes every decoded picture as it becomes
// due, the preroll picture included, as the decoder made it; the newest is kept
// (no copy) and the user-interface thread is woken through an idle source on
// the default main context. Scaling and conversion wait for the drawing, so
// that only the pictures shown cost them. The streaming threads never wait for
// the user-interface thread.
class VideoFrames {
 public:
  using Picture = std::shared_ptr<const VideoPicture>;

  // `onPicture` runs on the user-interface thread when a newer picture has come,
  // never after this object is gone. The sink is made with the named element.
  VideoFrames(std::function<void()> onPicture, const std::string& sink);
  ~VideoFrames();
  VideoFrames(const VideoFrames&) = delete;
  VideoFrames& operator=(const VideoFrames&) = delete;

  // The sink for playbin's "video-sink" (null when the element is missing).
  GstElement* Sink() const { return sink_; }

  // The newest picture, or null when none has come since the last Clear.
  Picture Latest();
  void Clear();

 private:
  std::shared_ptr<FrameHandoff> handoff_;
  GstElement* sink_ = nullptr;
};

}  // namespace platform::gtk
