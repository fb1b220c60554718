#pragma once

#include <gst/gst.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/gtk/video_picture.h"

namespace platform::gtk {

struct FrameHandoff;

// The pictures of a playbin, handed from its streaming threads to the
// user-interface thread. A sink bin (a bilinear scaler, then a converter to
// BGRx, then an appsink) takes every picture as it becomes due, the preroll
// picture included, at the size it is shown at; the
// newest is kept as it came (no copy), with the decoded picture it was made
// from, and the user-interface thread is woken through an idle source on the
// default main context. The streaming threads never wait for the
// user-interface thread.
class VideoFrames {
 public:
  using Picture = std::shared_ptr<const VideoPicture>;

  // `onPicture` runs on the user-interface thread when a newer picture has come,
  // never after this object is gone. The sink bin is made with the named converter
  // and sink elements.
  VideoFrames(std::function<void()> onPicture, const std::string& converter, const std::string& sink);
  ~VideoFrames();
  VideoFrames(const VideoFrames&) = delete;
  VideoFrames& operator=(const VideoFrames&) = delete;

  // The sink for playbin's "video-sink" (null when the elements are missing).
  GstElement* Sink() const { return bin_; }

  // The newest picture, or null when none has come since the last Clear.
  Picture Latest();
  void Clear();

  // Pictures come scaled to this size from the next one on; an empty size
  // leaves them at the clip's own size.
  void SetOutputSize(Size size);

 private:
  std::shared_ptr<FrameHandoff> handoff_;
  GstElement* bin_ = nullptr;
  GstElement* sizeFilter_ = nullptr;  // owned by the bin
  Size outputSize_{};
};

}  // namespace platform::gtk
