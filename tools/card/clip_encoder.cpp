/*
 * Encodes one planned clip as an AVI file through a GStreamer pipeline. EncodeClip builds a
 * pipeline in which appsrc supplies frames painted at the camera's size; they are scaled to the
 * requested size and encoded as MJPEG or H.264. A quiet sine tone of the same length supplies the
 * audio, and both streams go through avimux into a file. OnNeedData paints each frame on demand
 * from a FrameFeed that lives on EncodeClip's stack. EncodeClip blocks on the bus until end of
 * stream or an error.
 */
#include "tools/card/clip_encoder.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include "tools/card/frame_painter.h"

namespace card {
namespace {

constexpr int kAudioRate = 16000;
// 16000 Hz in 10 buffers a second gives 1600 samples per buffer.
constexpr int kAudioBuffersPerSecond = 10;
constexpr int kJpegQuality = 75;

// Feeds the painted frames to appsrc from its own streaming thread, as fast as
// the encoder takes them; end of stream after the last one.
struct FrameFeed {
  FramePainter painter;
  int fps;
  // seconds * fps, set by EncodeClip.
  int frames;
  int next = 0;
};

void OnNeedData(GstAppSrc* source, guint /*length*/, gpointer data) {
  auto* feed = static_cast<FrameFeed*>(data);
  // Once every frame is out, end of stream lets avimux close the video stream.
  if (feed->next >= feed->frames) {
    gst_app_src_end_of_stream(source);
    return;
  }
  // BGRx takes 4 bytes a pixel with rows packed tight: 800 * 4 = 3200 bytes a row, times 480 rows.
  const int stride = kFrameWidth * 4;
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, static_cast<gsize>(stride) * kFrameHeight, nullptr);
  GstMapInfo map;
  gst_buffer_map(buffer, &map, GST_MAP_WRITE);
  feed->painter.Paint(feed->next, map.data, stride);
  gst_buffer_unmap(buffer, &map);
  // Times come from the frame number, not by adding durations, so rounding never builds up: at 15
  // fps, frame 1 starts at 66666666 ns. end - start makes each frame end where the next begins.
  const GstClockTime start = gst_util_uint64_scale(feed->next, GST_SECOND, feed->fps);
  const GstClockTime end = gst_util_uint64_scale(feed->next + 1, GST_SECOND, feed->fps);
  GST_BUFFER_PTS(buffer) = start;
  GST_BUFFER_DURATION(buffer) = end - start;
  ++feed->next;
  gst_app_src_push_buffer(source, buffer);  // takes the buffer
}

std::string ErrorText(GstMessage* message) {
  GError* error = nullptr;
  gchar* debug = nullptr;
  gst_message_parse_error(message, &error, &debug);
  // The GError may be null even on an error message.
  std::string text = error ? error->message : "unknown error";
  if (debug) text += std::string(" (") + debug + ")";
  g_clear_error(&error);
  g_free(debug);
  return text;
}

}  // namespace

std::string EncodeClip(const std::string& path, const PlannedClip& clip, int fps, VideoCodec codec, int width,
                       int height) {
  // gst_init runs on every call; calls after the first return at once.
  gst_init(nullptr, nullptr);
  // key-int-max of fps puts a keyframe at least once a second.
  const std::string encoder =
      codec == VideoCodec::H264
          ? "x264enc speed-preset=ultrafast tune=zerolatency key-int-max=" + std::to_string(fps) + " ! h264parse"
          : "jpegenc quality=" + std::to_string(kJpegQuality);
  const std::string description =
      "appsrc name=video format=time caps=video/x-raw,format=BGRx,width=" + std::to_string(kFrameWidth) +
      ",height=" + std::to_string(kFrameHeight) + ",framerate=" + std::to_string(fps) +
      "/1 ! queue ! videoscale ! video/x-raw,width=" + std::to_string(width) + ",height=" + std::to_string(height) +
      " ! videoconvert ! video/x-raw,format=I420 ! " + encoder +
      " ! avimux name=mux ! filesink name=file "
      "audiotestsrc wave=sine freq=440 volume=0.03 samplesperbuffer=" +
      std::to_string(kAudioRate / kAudioBuffersPerSecond) +
      " num-buffers=" + std::to_string(clip.seconds * kAudioBuffersPerSecond) +
      " ! audio/x-raw,format=S16LE,rate=" + std::to_string(kAudioRate) + ",channels=1 ! queue ! mux.";
  GError* parseError = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &parseError);
  // gst_parse_launch can return a pipeline and also set an error; both cases count as failure
  // here.
  if (!pipeline || parseError) {
    std::string text = parseError ? parseError->message : "cannot build the encoding pipeline";
    g_clear_error(&parseError);
    if (pipeline) gst_object_unref(pipeline);
    return text;
  }

  // "file" is the filesink named in the description; the reference taken here is dropped once the
  // location is set.
  GstElement* file = gst_bin_get_by_name(GST_BIN(pipeline), "file");
  g_object_set(file, "location", path.c_str(), nullptr);
  gst_object_unref(file);

  FrameFeed feed{FramePainter(clip, fps), fps, clip.seconds * fps};
  GstElement* video = gst_bin_get_by_name(GST_BIN(pipeline), "video");
  GstAppSrcCallbacks callbacks{};
  callbacks.need_data = OnNeedData;
  // No destroy callback, since the feed is on the stack and not owned by appsrc.
  gst_app_src_set_callbacks(GST_APP_SRC(video), &callbacks, &feed, nullptr);
  gst_object_unref(video);

  std::string result;
  GstBus* bus = gst_element_get_bus(pipeline);
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  // Waits with no time limit; EOS arrives only after both sources have ended and the muxer has
  // finished.
  GstMessage* message =
      gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  if (message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) result = ErrorText(message);
  if (message) gst_message_unref(message);
  gst_object_unref(bus);
  // Stopping joins the streaming threads, so the feed outlives every callback.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return result;
}

}  // namespace card
