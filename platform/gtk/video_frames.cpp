#include "platform/gtk/video_frames.h"

#include <gst/app/gstappsink.h>

#include <mutex>
#include <optional>
#include <utility>

namespace platform::gtk {

// What the streaming threads and the user-interface thread share. Idle sources
// and the appsink's callbacks each hold a reference, so it outlives both sides.
struct FrameHandoff {
  std::mutex mutex;
  VideoFrames::Picture latest;        // guarded by mutex
  bool wakePending = false;           // guarded by mutex
  std::function<void()> onPicture;    // user-interface thread only
  // The pictures' caps and what they describe, read again only when they
  // change (the streaming thread only).
  GstCaps* caps = nullptr;
  std::optional<GstVideoInfo> info;

  ~FrameHandoff() {
    if (caps != nullptr) gst_caps_unref(caps);
  }
};

namespace {

using HandoffRef = std::shared_ptr<FrameHandoff>;

void DeleteRef(gpointer ref) { delete static_cast<HandoffRef*>(ref); }

// Runs on the user-interface thread.
gboolean OnWake(gpointer data) {
  FrameHandoff& handoff = **static_cast<HandoffRef*>(data);
  {
    std::lock_guard lock(handoff.mutex);
    handoff.wakePending = false;
  }
  if (handoff.onPicture) handoff.onPicture();
  return G_SOURCE_REMOVE;
}

// Runs on a streaming thread: keeps the picture and wakes the user-interface
// thread once for however many pictures come before it looks.
void Deliver(const HandoffRef& handoff, GstSample* sample) {
  GstCaps* caps = sample != nullptr ? gst_sample_get_caps(sample) : nullptr;
  if (caps != handoff->caps) {
    gst_caps_replace(&handoff->caps, caps);
    GstVideoInfo info;
    handoff->info = caps != nullptr && gst_video_info_from_caps(&info, caps) ? std::optional(info) : std::nullopt;
  }
  VideoFrames::Picture picture = VideoPicture::FromSample(sample, handoff->info);
  if (!picture) return;
  bool wake = false;
  {
    std::lock_guard lock(handoff->mutex);
    handoff->latest = std::move(picture);
    wake = !handoff->wakePending;
    handoff->wakePending = true;
  }
  if (!wake) return;
  // An idle source rather than g_main_context_invoke: that could run the call
  // right here when this thread happens to acquire the default context.
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, OnWake, new HandoffRef(handoff), DeleteRef);
  g_source_attach(source, nullptr);
  g_source_unref(source);
}

GstFlowReturn OnPreroll(GstAppSink* sink, gpointer data) {
  Deliver(*static_cast<HandoffRef*>(data), gst_app_sink_pull_preroll(sink));
  return GST_FLOW_OK;
}

GstFlowReturn OnSample(GstAppSink* sink, gpointer data) {
  Deliver(*static_cast<HandoffRef*>(data), gst_app_sink_pull_sample(sink));
  return GST_FLOW_OK;
}

GstElement* MakeSink(const HandoffRef& handoff, const std::string& sinkName) {
  GstElement* sink = gst_element_factory_make(sinkName.c_str(), nullptr);
  if (sink == nullptr) return nullptr;
  if (!GST_IS_APP_SINK(sink)) {
    gst_object_unref(gst_object_ref_sink(sink));
    return nullptr;
  }
  // Pictures in memory the program reads, in whatever format the decoder gives.
  GstCaps* caps = gst_caps_new_empty_simple("video/x-raw");
  // Every sample is pulled in the callbacks, so none is left behind to hold up
  // the end of the stream; waiting for one there would hide it.
  g_object_set(sink, "caps", caps, "sync", TRUE, "wait-on-eos", FALSE, "enable-last-sample", FALSE, nullptr);
  gst_caps_unref(caps);
  GstAppSinkCallbacks callbacks{};
  callbacks.new_preroll = OnPreroll;
  callbacks.new_sample = OnSample;
  gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new HandoffRef(handoff), DeleteRef);
  return sink;
}

}  // namespace

VideoFrames::VideoFrames(std::function<void()> onPicture, const std::string& sink)
    : handoff_(std::make_shared<FrameHandoff>()) {
  handoff_->onPicture = std::move(onPicture);
  sink_ = MakeSink(handoff_, sink);
  if (sink_ != nullptr) gst_object_ref_sink(sink_);
}

VideoFrames::~VideoFrames() {
  handoff_->onPicture = nullptr;  // wake-ups still queued find nobody to call
  if (sink_ != nullptr) gst_object_unref(sink_);
}

VideoFrames::Picture VideoFrames::Latest() {
  std::lock_guard lock(handoff_->mutex);
  return handoff_->latest;
}

void VideoFrames::Clear() {
  std::lock_guard lock(handoff_->mutex);
  handoff_->latest.reset();
}

}  // namespace platform::gtk
