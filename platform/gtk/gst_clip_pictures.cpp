/*
 * Decodes one picture of a clip at a given time. A pipeline turns the clip into BGRx pictures with
 * square pixels, optionally of a set size. It prerolls, seeks exactly to the time and hands over
 * the frame the sink holds, which CopyPicture copies row by row into a Bitmap. Each wait is
 * bounded by kWait, and every early return stops the pipeline through its deleter.
 */
#include "platform/gtk/gst_clip_pictures.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cmath>
#include <cstring>

namespace platform::gtk {

namespace {

// A GstClockTime in nanoseconds, the unit both gst_bus_timed_pop_filtered and
// gst_app_sink_try_pull_preroll take.
constexpr GstClockTime kWait = 20 * GST_SECOND;

struct ElementDeleter {
  void operator()(GstElement* element) const {
    gst_element_set_state(element, GST_STATE_NULL);
    gst_object_unref(element);
  }
};
using UniquePipeline = std::unique_ptr<GstElement, ElementDeleter>;

// Waits for the pipeline to settle after a state change or a seek; false with
// the reason on an error or a timeout.
bool WaitUntilReady(GstElement* pipeline, std::string& error) {
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* message =
      gst_bus_timed_pop_filtered(bus, kWait, static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR));
  gst_object_unref(bus);
  if (message == nullptr) {
    error = "the clip did not get ready in time";
    return false;
  }
  bool ready = true;
  if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
    GError* failure = nullptr;
    gst_message_parse_error(message, &failure, nullptr);
    error = failure != nullptr ? failure->message : "cannot decode the clip";
    g_clear_error(&failure);
    ready = false;
  }
  gst_message_unref(message);
  return ready;
}

// Gives nothing when the caps do not describe video or the buffer cannot be mapped for reading.
std::optional<Bitmap> CopyPicture(GstSample* sample) {
  GstVideoInfo info;
  if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) return std::nullopt;
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  GstMapInfo map;
  if (buffer == nullptr || !gst_buffer_map(buffer, &map, GST_MAP_READ)) return std::nullopt;
  Bitmap picture(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
  const int sourceStride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
  // The copy is skipped when the buffer is shorter than its stated stride times the rows; the
  // picture is then given with its rows as the Bitmap made them.
  if (map.size >= static_cast<gsize>(sourceStride) * picture.Height()) {
    for (int y = 0; y < picture.Height(); ++y)
      std::memcpy(picture.Row(y), map.data + static_cast<std::size_t>(y) * sourceStride,
                  static_cast<std::size_t>(picture.Stride()));
  }
  gst_buffer_unmap(buffer, &map);
  // BGRx leaves the fourth byte as it comes; the bitmap keeps it 0.
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) picture.Row(y)[x] &= 0xFFFFFF;
  return picture;
}

class GstClipPictureReader final : public ClipPictureReader {
 public:
  // No size is asked, so the picture comes at the clip's own size after square-pixel scaling.
  std::optional<ClipPicture> PictureAt(const std::string& path, double seconds, std::string& error) override {
    return DecodeClipPicture(path, seconds, std::nullopt, error);
  }
};

}  // namespace

std::optional<ClipPicture> DecodeClipPicture(const std::string& path, double seconds, std::optional<Size> size,
                                             std::string& error) {
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  // NaN, infinities and negative times are turned away before any pipeline is built.
  if (!std::isfinite(seconds) || seconds < 0) {
    error = "no such moment in a clip";
    return std::nullopt;
  }
  gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
  if (uri == nullptr) {
    error = "not a file path: " + path;
    return std::nullopt;
  }
  // pixel-aspect-ratio=1/1 has videoscale stretch non-square pixels so that one bitmap pixel is
  // one shown pixel; without a size, width and height are left to negotiation.
  std::string caps = "video/x-raw,format=BGRx,pixel-aspect-ratio=1/1";
  if (size) caps += ",width=" + std::to_string(size->width) + ",height=" + std::to_string(size->height);
  const std::string description = "uridecodebin name=source ! videoconvert ! videoscale add-borders=false ! " + caps +
                                  " ! appsink name=sink sync=false";
  UniquePipeline pipeline(gst_parse_launch(description.c_str(), nullptr));
  if (!pipeline) {
    g_free(uri);
    error = "cannot build the decoding pipeline";
    return std::nullopt;
  }
  GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline.get()), "source");
  g_object_set(source, "uri", uri, nullptr);
  gst_object_unref(source);
  g_free(uri);

  gst_element_set_state(pipeline.get(), GST_STATE_PAUSED);
  if (!WaitUntilReady(pipeline.get(), error)) return std::nullopt;
  gint64 duration = -1;
  // The length serves both to reject times past the end and as the clip length returned with the
  // picture.
  if (!gst_element_query_duration(pipeline.get(), GST_FORMAT_TIME, &duration) || duration <= 0) {
    error = "the clip's length cannot be read";
    return std::nullopt;
  }
  const double clipSeconds = static_cast<double>(duration) / GST_SECOND;
  // A time at or past the end has no frame: for a clip of 123.456 seconds, asking for 130 gives
  // "the clip is 123 seconds long", since %.3g keeps three significant digits.
  if (seconds >= clipSeconds) {
    char length[32];
    std::snprintf(length, sizeof length, "%.3g", clipSeconds);
    error = std::string("the clip is ") + length + " seconds long";
    return std::nullopt;
  }
  // Seconds to nanoseconds, rounded: 1.25 s gives 1,250,000,000.
  const auto position = static_cast<gint64>(std::llround(seconds * GST_SECOND));
  // ACCURATE makes the decoder go on from the key frame before the time to the frame at it, rather
  // than stopping at the key frame; FLUSH drops the frame already prerolled.
  if (!gst_element_seek_simple(pipeline.get(), GST_FORMAT_TIME,
                               static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), position)) {
    error = "the clip cannot seek";
    return std::nullopt;
  }
  if (!WaitUntilReady(pipeline.get(), error)) return std::nullopt;
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline.get()), "sink");
  // While paused, the sink holds the frame at the new position as its preroll sample, so it is
  // taken without playing.
  GstSample* sample = gst_app_sink_try_pull_preroll(GST_APP_SINK(sink), kWait);
  gst_object_unref(sink);
  std::optional<Bitmap> picture;
  if (sample != nullptr) {
    picture = CopyPicture(sample);
    gst_sample_unref(sample);
  }
  if (!picture) {
    error = "no picture at that time";
    return std::nullopt;
  }
  return ClipPicture{std::move(*picture), clipSeconds};
}

}  // namespace platform::gtk

namespace platform {

std::unique_ptr<ClipPictureReader> CreateClipPictureReader() {
  return std::make_unique<gtk::GstClipPictureReader>();
}

}  // namespace platform
