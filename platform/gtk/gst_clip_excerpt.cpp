// Parts of clips cut and joined without re-encoding. Each part is read by its
// own pipeline (filesrc ! parsebin, whose coded streams end in appsinks) that
// seeks to the part and stops at its end; the appsinks' callbacks give every
// coded frame and sound buffer, re-timed onto one line, to the appsrcs of one
// writing pipeline (appsrc ! avimux ! filesink, matroskamux for H.265), which
// runs from the first part to the last.

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/clip_excerpt.h"
#include "platform/gtk/matroska_sound_keys.h"
#include "platform/regular_file.h"

namespace platform::gtk {

namespace {

// How long a pipeline may go without a step forward before it counts as stuck.
constexpr auto kStall = std::chrono::seconds(20);
constexpr GstClockTime kPoll = 100 * GST_MSECOND;

struct PipelineDeleter {
  void operator()(GstElement* element) const {
    gst_element_set_state(element, GST_STATE_NULL);
    gst_object_unref(element);
  }
};
using UniquePipeline = std::unique_ptr<GstElement, PipelineDeleter>;

struct CapsDeleter {
  void operator()(GstCaps* caps) const { gst_caps_unref(caps); }
};
using UniqueCaps = std::unique_ptr<GstCaps, CapsDeleter>;

std::string ErrorOf(GstMessage* message) {
  GError* failure = nullptr;
  gst_message_parse_error(message, &failure, nullptr);
  std::string text = failure != nullptr ? failure->message : "a media error";
  g_clear_error(&failure);
  return text;
}

std::string CapsName(const GstCaps* caps) {
  return caps != nullptr && !gst_caps_is_empty(caps) ? gst_structure_get_name(gst_caps_get_structure(caps, 0)) : "";
}

// The video's kind, size and rate: what must match for two clips' frames to
// follow each other in one file.
std::string VideoShape(const GstCaps* caps) {
  if (caps == nullptr || gst_caps_is_empty(caps)) return {};
  const GstStructure* s = gst_caps_get_structure(caps, 0);
  int width = 0, height = 0, num = 0, den = 1;
  gst_structure_get_int(s, "width", &width);
  gst_structure_get_int(s, "height", &height);
  gst_structure_get_fraction(s, "framerate", &num, &den);
  return std::string(gst_structure_get_name(s)) + " " + std::to_string(width) + "x" + std::to_string(height) + " at " +
         std::to_string(num) + "/" + std::to_string(den);
}

// What the reading pipelines' streaming threads and the caller share.
struct Relay {
  GstElement* videoSource = nullptr;  // the writer's appsrcs
  GstElement* audioSource = nullptr;

  std::mutex lock;
  std::condition_variable baseKnown;
  // The part being read: its video's first key frame in the clip's time, and
  // where the part starts in the excerpt.
  std::optional<GstClockTime> base;
  bool partOver = false;
  GstClockTime offset = 0;
  GstClockTime videoEnd = 0;  // in the excerpt, after the part's last frame so far
  long long pictures = 0;
  std::optional<GstClockTime> firstBase;
};

// A frame's time: when it is shown or, for a frame whose container gives only
// the decoding time (H.264 in AVI between key frames), when it is decoded.
GstClockTime FrameTime(GstBuffer* buffer) {
  return GST_BUFFER_PTS_IS_VALID(buffer) ? GST_BUFFER_PTS(buffer) : GST_BUFFER_DTS(buffer);
}

GstBuffer* Retimed(GstBuffer* buffer, GstClockTime base, GstClockTime offset) {
  GstBuffer* copy = gst_buffer_copy(buffer);
  const GstClockTime pts = GST_BUFFER_PTS(buffer);
  GST_BUFFER_PTS(copy) = GST_CLOCK_TIME_IS_VALID(pts) && pts >= base ? offset + (pts - base) : GST_CLOCK_TIME_NONE;
  const GstClockTime dts = GST_BUFFER_DTS(buffer);
  GST_BUFFER_DTS(copy) = GST_CLOCK_TIME_IS_VALID(dts) && dts >= base ? offset + (dts - base) : GST_CLOCK_TIME_NONE;
  return copy;
}

GstFlowReturn OnVideo(GstAppSink* sink, gpointer data) {
  auto* relay = static_cast<Relay*>(data);
  GstSample* sample = gst_app_sink_pull_sample(sink);
  if (sample == nullptr) return GST_FLOW_EOS;
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  if (buffer != nullptr && GST_CLOCK_TIME_IS_VALID(FrameTime(buffer))) {
    const GstClockTime time = FrameTime(buffer);
    std::unique_lock<std::mutex> held(relay->lock);
    // Frames before the first key frame cannot be decoded alone.
    if (!relay->base && !GST_BUFFER_FLAG_IS_SET(buffer, GST_BUFFER_FLAG_DELTA_UNIT)) {
      relay->base = time;
      if (!relay->firstBase) relay->firstBase = relay->base;
      relay->baseKnown.notify_all();
    }
    if (relay->base && time >= *relay->base) {
      GstBuffer* copy = Retimed(buffer, *relay->base, relay->offset);
      const GstClockTime duration = GST_BUFFER_DURATION_IS_VALID(buffer) ? GST_BUFFER_DURATION(buffer) : 0;
      relay->videoEnd = std::max(relay->videoEnd, time - *relay->base + duration);
      ++relay->pictures;
      held.unlock();
      gst_app_src_push_buffer(GST_APP_SRC(relay->videoSource), copy);
    }
  }
  gst_sample_unref(sample);
  return GST_FLOW_OK;
}

GstFlowReturn OnAudio(GstAppSink* sink, gpointer data) {
  auto* relay = static_cast<Relay*>(data);
  GstSample* sample = gst_app_sink_pull_sample(sink);
  if (sample == nullptr) return GST_FLOW_EOS;
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  if (buffer != nullptr && GST_BUFFER_PTS_IS_VALID(buffer) && relay->audioSource != nullptr) {
    std::unique_lock<std::mutex> held(relay->lock);
    // The sound follows the video's first key frame: wait until it is known.
    relay->baseKnown.wait_for(held, kStall, [&] { return relay->base.has_value() || relay->partOver; });
    if (relay->base && GST_BUFFER_PTS(buffer) >= *relay->base) {
      GstBuffer* copy = Retimed(buffer, *relay->base, relay->offset);
      held.unlock();
      gst_app_src_push_buffer(GST_APP_SRC(relay->audioSource), copy);
    }
  }
  gst_sample_unref(sample);
  return GST_FLOW_OK;
}

// A reading pipeline of one clip: the first video and the first sound stream
// end in appsinks, anything else in a fakesink.
class PartReader {
 public:
  PartReader(const std::string& path, Relay& relay) : relay_(relay) {
    pipeline_.reset(gst_pipeline_new("excerpt-part"));
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    GstElement* parse = gst_element_factory_make("parsebin", nullptr);
    if (source == nullptr || parse == nullptr) {
      if (source) gst_object_unref(source);
      if (parse) gst_object_unref(parse);
      return;
    }
    g_object_set(source, "location", path.c_str(), nullptr);
    gst_bin_add_many(GST_BIN(pipeline_.get()), source, parse, nullptr);
    gst_element_link(source, parse);
    g_signal_connect(parse, "pad-added", G_CALLBACK(&PartReader::OnPad), this);
    built_ = true;
  }
  ~PartReader() {
    {
      std::lock_guard<std::mutex> held(relay_.lock);
      relay_.partOver = true;
    }
    relay_.baseKnown.notify_all();
  }

  bool Built() const { return built_; }
  // Once the pipeline has prerolled: the caps the streams settled on, fixed,
  // in place of what the parser offered when its pads came.
  void TakeSettledCaps() {
    for (auto [sink, caps] : {std::pair{videoSink_, &videoCaps_}, std::pair{audioSink_, &audioCaps_}}) {
      if (sink == nullptr) continue;
      GstPad* input = gst_element_get_static_pad(sink, "sink");
      if (GstCaps* settled = gst_pad_get_current_caps(input)) caps->reset(settled);
      gst_object_unref(input);
    }
  }
  GstElement* Pipeline() const { return pipeline_.get(); }
  const GstCaps* VideoCaps() const { return videoCaps_.get(); }
  const GstCaps* AudioCaps() const { return audioCaps_.get(); }

 private:
  static void OnPad(GstElement*, GstPad* pad, gpointer data) {
    auto* self = static_cast<PartReader*>(data);
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (caps == nullptr) caps = gst_pad_query_caps(pad, nullptr);
    const std::string name = CapsName(caps);
    const bool video = !self->videoCaps_ && (name.rfind("video/", 0) == 0 || name.rfind("image/", 0) == 0);
    const bool audio = !video && !self->audioCaps_ && name.rfind("audio/", 0) == 0;
    GstElement* bin = self->pipeline_.get();
    GstElement* sink = nullptr;
    GstElement* queue = gst_element_factory_make("queue", nullptr);
    // Unbounded: the two streams come interleaved from one demuxer.
    g_object_set(queue, "max-size-buffers", 0u, "max-size-bytes", 0u, "max-size-time", guint64{0}, nullptr);
    if (video || audio) {
      sink = gst_element_factory_make("appsink", nullptr);
      g_object_set(sink, "sync", FALSE, "max-buffers", 0u, nullptr);
      GstAppSinkCallbacks callbacks{};
      callbacks.new_sample = video ? &OnVideo : &OnAudio;
      gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, &self->relay_, nullptr);
      (video ? self->videoCaps_ : self->audioCaps_).reset(gst_caps_ref(caps));
      (video ? self->videoSink_ : self->audioSink_) = sink;
    } else {
      sink = gst_element_factory_make("fakesink", nullptr);
      g_object_set(sink, "sync", FALSE, nullptr);
    }
    gst_caps_unref(caps);
    gst_bin_add_many(GST_BIN(bin), queue, sink, nullptr);
    gst_element_link(queue, sink);
    GstPad* input = gst_element_get_static_pad(queue, "sink");
    gst_pad_link(pad, input);
    gst_object_unref(input);
    gst_element_sync_state_with_parent(sink);
    gst_element_sync_state_with_parent(queue);
  }

  Relay& relay_;
  UniquePipeline pipeline_;
  bool built_ = false;
  UniqueCaps videoCaps_;
  UniqueCaps audioCaps_;
  GstElement* videoSink_ = nullptr;  // owned by the pipeline
  GstElement* audioSink_ = nullptr;
};

// Waits for one of `types` on the pipeline's bus, giving up after the stall
// time; an error message gives its text.
bool Await(GstElement* pipeline, GstMessageType types, std::string& error) {
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* message = gst_bus_timed_pop_filtered(
      bus, std::chrono::duration_cast<std::chrono::nanoseconds>(kStall).count(),
      static_cast<GstMessageType>(types | GST_MESSAGE_ERROR));
  gst_object_unref(bus);
  if (message == nullptr) {
    error = "it did not answer in time";
    return false;
  }
  const bool ok = GST_MESSAGE_TYPE(message) != GST_MESSAGE_ERROR;
  if (!ok) error = ErrorOf(message);
  gst_message_unref(message);
  return ok;
}

// The first error on the writer's bus, if any.
std::optional<std::string> WriterError(GstElement* writer) {
  GstBus* bus = gst_element_get_bus(writer);
  GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
  gst_object_unref(bus);
  if (message == nullptr) return std::nullopt;
  std::string text = ErrorOf(message);
  gst_message_unref(message);
  return text;
}

class GstClipExcerptWriter final : public ClipExcerptWriter {
 public:
  std::optional<ClipExcerpt> Write(const std::vector<ClipPart>& parts, const std::string& stem,
                                   const std::function<void(double)>& progress, std::string& error) override {
    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
    if (parts.empty()) {
      error = "no part of a clip to cut";
      return std::nullopt;
    }
    double total = 0;
    for (const ClipPart& part : parts) total += std::max(0.0, part.toSeconds - part.fromSeconds);
    Relay relay;
    UniquePipeline writer;
    UniqueCaps videoCaps, audioCaps;
    double partsDone = 0;
    Container container;
    for (const ClipPart& part : parts) {
      const std::string name = std::filesystem::path(part.clipPath).filename().string();
      if (!IsRegularFile(part.clipPath)) {
        error = "cannot read " + part.clipPath + ": not a regular file";
        return std::nullopt;
      }
      {
        std::lock_guard<std::mutex> held(relay.lock);
        relay.base.reset();
        relay.partOver = false;
        relay.videoEnd = 0;
      }
      PartReader reader(part.clipPath, relay);
      if (!reader.Built()) {
        error = "the media framework lacks its parser (parsebin)";
        return std::nullopt;
      }
      gst_element_set_state(reader.Pipeline(), GST_STATE_PAUSED);
      std::string problem;
      if (!Await(reader.Pipeline(), GST_MESSAGE_ASYNC_DONE, problem)) {
        error = "cannot read " + name + ": " + problem;
        return std::nullopt;
      }
      reader.TakeSettledCaps();
      if (reader.VideoCaps() == nullptr) {
        error = "cannot read " + name + ": it holds no video";
        return std::nullopt;
      }
      if (!writer) {
        videoCaps.reset(gst_caps_copy(reader.VideoCaps()));
        if (reader.AudioCaps() != nullptr) audioCaps.reset(gst_caps_copy(reader.AudioCaps()));
        container = ContainerFor(videoCaps.get());
        writer = MakeWriter(stem + container.extension, container, videoCaps.get(), audioCaps.get(), relay, error);
        if (!writer) return std::nullopt;
      } else if (VideoShape(reader.VideoCaps()) != VideoShape(videoCaps.get()) ||
                 (audioCaps && (!reader.AudioCaps() || !gst_caps_is_equal(reader.AudioCaps(), audioCaps.get())))) {
        error = "cannot join " + name + " to the clips before it without re-encoding: its video is " +
                VideoShape(reader.VideoCaps()) + ", theirs " + VideoShape(videoCaps.get()) +
                (audioCaps && !reader.AudioCaps() ? ", and it has no sound" : "");
        return std::nullopt;
      }
      const auto from = static_cast<gint64>(std::llround(std::max(0.0, part.fromSeconds) * GST_SECOND));
      const auto to = static_cast<gint64>(std::llround(std::max(part.fromSeconds, part.toSeconds) * GST_SECOND));
      if (!gst_element_seek(reader.Pipeline(), 1.0, GST_FORMAT_TIME,
                            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT |
                                                      GST_SEEK_FLAG_SNAP_BEFORE),
                            GST_SEEK_TYPE_SET, from, GST_SEEK_TYPE_SET, to) ||
          !Await(reader.Pipeline(), GST_MESSAGE_ASYNC_DONE, problem)) {
        error = "cannot cut " + name + ": " + (problem.empty() ? "it cannot seek" : problem);
        return std::nullopt;
      }
      gst_element_set_state(reader.Pipeline(), GST_STATE_PLAYING);
      if (!Follow(reader.Pipeline(), writer.get(), relay, partsDone, total, progress, problem)) {
        error = "cannot cut " + name + ": " + problem;
        return std::nullopt;
      }
      gst_element_set_state(reader.Pipeline(), GST_STATE_NULL);
      std::lock_guard<std::mutex> held(relay.lock);
      relay.offset += relay.videoEnd;
      partsDone += std::max(0.0, part.toSeconds - part.fromSeconds);
    }
    gst_app_src_end_of_stream(GST_APP_SRC(relay.videoSource));
    if (relay.audioSource != nullptr) gst_app_src_end_of_stream(GST_APP_SRC(relay.audioSource));
    std::string problem;
    if (!Await(writer.get(), GST_MESSAGE_EOS, problem)) {
      error = "cannot write " + stem + container.extension + ": " + problem;
      return std::nullopt;
    }
    writer.reset();  // the muxer's last words in the file
    if (container.extension == ".mkv" && audioCaps && !MarkSoundBlocksKey(stem + container.extension, problem)) {
      error = "cannot write the excerpt: " + problem;
      return std::nullopt;
    }
    if (progress) progress(1.0);
    ClipExcerpt excerpt;
    excerpt.firstPartStartSeconds =
        relay.firstBase ? static_cast<double>(*relay.firstBase) / GST_SECOND : parts.front().fromSeconds;
    excerpt.seconds = static_cast<double>(relay.offset) / GST_SECOND;
    excerpt.pictures = relay.pictures;
    excerpt.video = CapsName(videoCaps.get());
    excerpt.audio = CapsName(audioCaps.get());
    excerpt.extension = container.extension;
    return excerpt;
  }

 private:
  // The file the video goes in: AVI, as the clips are, for what it holds;
  // Matroska for H.265, which AVI writers do not take.
  struct Container {
    const char* muxer = "avimux";
    const char* name = "AVI";
    std::string extension = ".avi";
  };
  static Container ContainerFor(const GstCaps* videoCaps) {
    if (CapsName(videoCaps) == "video/x-h265") return {"matroskamux", "Matroska", ".mkv"};
    return {};
  }

  // appsrc (! parser for H.264 and H.265, to the stream form the muxer takes) ! muxer ! filesink.
  static UniquePipeline MakeWriter(const std::string& path, const Container& container, GstCaps* videoCaps,
                                   GstCaps* audioCaps, Relay& relay, std::string& error) {
    UniquePipeline writer(gst_pipeline_new("excerpt-writer"));
    GstElement* mux = gst_element_factory_make(container.muxer, nullptr);
    GstElement* file = gst_element_factory_make("filesink", nullptr);
    if (mux == nullptr || file == nullptr) {
      if (mux) gst_object_unref(mux);
      if (file) gst_object_unref(file);
      error = std::string("the media framework lacks its ") + container.name + " writer (" + container.muxer + ")";
      return nullptr;
    }
    g_object_set(file, "location", path.c_str(), "sync", FALSE, nullptr);
    gst_bin_add_many(GST_BIN(writer.get()), mux, file, nullptr);
    gst_element_link(mux, file);
    auto source = [&](GstCaps* caps, const char* padName) -> GstElement* {
      GstElement* src = gst_element_factory_make("appsrc", nullptr);
      g_object_set(src, "caps", caps, "format", GST_FORMAT_TIME, "max-bytes", guint64{0}, nullptr);
      gst_bin_add(GST_BIN(writer.get()), src);
      GstElement* upstream = src;
      const std::string kind = CapsName(caps);
      const char* parserName = kind == "video/x-h264" ? "h264parse" : kind == "video/x-h265" ? "h265parse" : nullptr;
      if (parserName != nullptr) {
        GstElement* parser = gst_element_factory_make(parserName, nullptr);
        if (parser == nullptr) return nullptr;
        gst_bin_add(GST_BIN(writer.get()), parser);
        if (!gst_element_link(src, parser)) return nullptr;
        upstream = parser;
      }
      GstPad* output = gst_element_get_static_pad(upstream, "src");
      GstPad* input = gst_element_request_pad_simple(mux, padName);
      const bool linked = input != nullptr && gst_pad_link(output, input) == GST_PAD_LINK_OK;
      gst_object_unref(output);
      if (input != nullptr) gst_object_unref(input);
      return linked ? src : nullptr;
    };
    relay.videoSource = source(videoCaps, "video_%u");
    relay.audioSource = audioCaps != nullptr ? source(audioCaps, "audio_%u") : nullptr;
    if (relay.videoSource == nullptr || (audioCaps != nullptr && relay.audioSource == nullptr)) {
      error = std::string(container.name) + " cannot hold the clip's " + CapsName(videoCaps) +
              (audioCaps != nullptr ? " and " + CapsName(audioCaps) : std::string()) + " as they are";
      return nullptr;
    }
    if (gst_element_set_state(writer.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
      const std::optional<std::string> failed = WriterError(writer.get());
      error = "cannot write " + path + (failed ? ": " + *failed : std::string());
      return nullptr;
    }
    return writer;
  }

  // Runs a part's reader to its end, telling the progress; false on an error
  // of either pipeline or when nothing moves for the stall time.
  static bool Follow(GstElement* reader, GstElement* writer, Relay& relay, double partsDone, double total,
                     const std::function<void(double)>& progress, std::string& error) {
    GstBus* bus = gst_element_get_bus(reader);
    auto lastMove = std::chrono::steady_clock::now();
    GstClockTime lastEnd = 0;
    bool ended = false;
    while (!ended) {
      GstMessage* message =
          gst_bus_timed_pop_filtered(bus, kPoll, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
      if (message != nullptr) {
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) error = ErrorOf(message);
        ended = true;
        gst_message_unref(message);
      }
      if (const std::optional<std::string> failed = WriterError(writer)) error = "the excerpt: " + *failed;
      if (!error.empty()) break;
      GstClockTime end = 0;
      {
        std::lock_guard<std::mutex> held(relay.lock);
        end = relay.videoEnd;
      }
      const auto now = std::chrono::steady_clock::now();
      if (end != lastEnd) lastEnd = end, lastMove = now;
      if (!ended && now - lastMove > kStall) error = "it stopped moving";
      if (!error.empty()) break;
      if (progress && total > 0)
        progress(std::min(1.0, (partsDone + static_cast<double>(end) / GST_SECOND) / total));
    }
    gst_object_unref(bus);
    return error.empty();
  }
};

}  // namespace

}  // namespace platform::gtk

namespace platform {

std::unique_ptr<ClipExcerptWriter> CreateClipExcerptWriter() {
  return std::make_unique<gtk::GstClipExcerptWriter>();
}

}  // namespace platform
