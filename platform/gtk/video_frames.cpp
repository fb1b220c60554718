#include "platform/gtk/video_frames.h"

#include <gst/app/gstappsink.h>

#include <mutex>
#include <utility>

namespace platform::gtk {

// What the streaming threads and the user-interface thread share. Idle sources
// and the appsink's callbacks each hold a reference, so it outlives both sides.
struct FrameHandoff {
  std::mutex mutex;
  VideoFrames::Picture latest;        // guarded by mutex
  bool wakePending = false;           // guarded by mutex
  // The decoded picture on its way through the converter, and the size read
  // from its caps, read again only when the caps change (the streaming thread only).
  GstSample* decoded = nullptr;
  GstCaps* decodedCaps = nullptr;
  Size decodedSize{};
  std::function<void()> onPicture;    // user-interface thread only

  ~FrameHandoff() {
    if (decoded != nullptr) gst_sample_unref(decoded);
    if (decodedCaps != nullptr) gst_caps_unref(decodedCaps);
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
  // The converter turned the decoded picture just kept into this one: the same
  // streaming thread runs both, one picture after the other.
  GstSample* decoded = std::exchange(handoff->decoded, nullptr);
  VideoFrames::Picture picture = VideoPicture::FromSamples(sample, decoded, handoff->decodedSize);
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

// Keeps the decoded picture that enters the converter, with its caps.
GstPadProbeReturn KeepDecoded(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
  FrameHandoff& handoff = **static_cast<HandoffRef*>(data);
  GstCaps* caps = gst_pad_get_current_caps(pad);
  if (caps != handoff.decodedCaps) {
    gst_caps_replace(&handoff.decodedCaps, caps);
    GstVideoInfo info;
    handoff.decodedSize = caps != nullptr && gst_video_info_from_caps(&info, caps)
                              ? Size{GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info)}
                              : Size{};
  }
  if (handoff.decoded != nullptr) gst_sample_unref(handoff.decoded);
  handoff.decoded = gst_sample_new(GST_PAD_PROBE_INFO_BUFFER(info), caps, nullptr, nullptr);
  if (caps != nullptr) gst_caps_unref(caps);
  return GST_PAD_PROBE_OK;
}

// Pictures at `size` with square pixels, when it is not empty: the picture then
// fills exactly the area it is shown in.
GstCaps* OutputCaps(Size size) {
  GstCaps* caps = gst_caps_new_empty_simple("video/x-raw");
  if (size.width > 0 && size.height > 0)
    gst_caps_set_simple(caps, "width", G_TYPE_INT, size.width, "height", G_TYPE_INT, size.height,
                        "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
  return caps;
}

GstElement* MakeSinkBin(const HandoffRef& handoff, const std::string& converter, const std::string& sinkName,
                        GstElement*& sizeFilter) {
  GstElement* bin = gst_bin_new("zelvik-video");
  GstElement* scale = gst_element_factory_make("videoscale", nullptr);
  GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
  GstElement* convert = gst_element_factory_make(converter.c_str(), nullptr);
  GstElement* sink = gst_element_factory_make(sinkName.c_str(), nullptr);
  if (bin == nullptr || scale == nullptr || filter == nullptr || convert == nullptr || sink == nullptr ||
      !GST_IS_APP_SINK(sink)) {
    for (GstElement* e : {bin, scale, filter, convert, sink})
      if (e != nullptr) gst_object_unref(gst_object_ref_sink(e));
    return nullptr;
  }
  // Bilinear scaling of the decoded planes, before the conversion to BGRx: fewer
  // pixels to convert, and smooth edges and text. The picture is stretched to the
  // area it fills, as before scaling moved here.
  g_object_set(scale, "method", 1 /* bilinear */, "add-borders", FALSE, nullptr);
  GstCaps* size = OutputCaps({});
  g_object_set(filter, "caps", size, nullptr);
  gst_caps_unref(size);
  GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
  // Every sample is pulled in the callbacks, so none is left behind to hold up
  // the end of the stream; waiting for one there would hide it.
  g_object_set(sink, "caps", caps, "sync", TRUE, "wait-on-eos", FALSE, "enable-last-sample", FALSE, nullptr);
  gst_caps_unref(caps);
  GstAppSinkCallbacks callbacks{};
  callbacks.new_preroll = OnPreroll;
  callbacks.new_sample = OnSample;
  gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new HandoffRef(handoff), DeleteRef);

  gst_bin_add_many(GST_BIN(bin), scale, filter, convert, sink, nullptr);
  gst_element_link_many(scale, filter, convert, sink, nullptr);
  GstPad* input = gst_element_get_static_pad(scale, "sink");
  gst_pad_add_probe(input, GST_PAD_PROBE_TYPE_BUFFER, KeepDecoded, new HandoffRef(handoff), DeleteRef);
  gst_element_add_pad(bin, gst_ghost_pad_new("sink", input));
  gst_object_unref(input);
  sizeFilter = filter;
  return bin;
}

}  // namespace

VideoFrames::VideoFrames(std::function<void()> onPicture, const std::string& converter, const std::string& sink)
    : handoff_(std::make_shared<FrameHandoff>()) {
  handoff_->onPicture = std::move(onPicture);
  bin_ = MakeSinkBin(handoff_, converter, sink, sizeFilter_);
  if (bin_ != nullptr) gst_object_ref_sink(bin_);
}

VideoFrames::~VideoFrames() {
  handoff_->onPicture = nullptr;  // wake-ups still queued find nobody to call
  if (bin_ != nullptr) gst_object_unref(bin_);
}

VideoFrames::Picture VideoFrames::Latest() {
  std::lock_guard lock(handoff_->mutex);
  return handoff_->latest;
}

void VideoFrames::SetOutputSize(Size size) {
  if (sizeFilter_ == nullptr || size == outputSize_) return;
  outputSize_ = size;
  GstCaps* caps = OutputCaps(size);
  g_object_set(sizeFilter_, "caps", caps, nullptr);
  gst_caps_unref(caps);
}

void VideoFrames::Clear() {
  std::lock_guard lock(handoff_->mutex);
  handoff_->latest.reset();
}

}  // namespace platform::gtk
