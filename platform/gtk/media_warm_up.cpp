#include "platform/gtk/media_warm_up.h"

#include <gst/gst.h>

#include <atomic>
#include <thread>

#include "platform/gtk/audio_output.h"

namespace platform::gtk {
namespace {

// The elements a playbin builds for the camera's clips (AVI, MJPEG, PCM) and our sinks.
constexpr const char* kElements[] = {"playbin", "typefind",      "avidemux",       "jpegdec", "videoconvert",
                                     "appsink", "audioconvert",  "audioresample",  "volume",  "fakesink"};

void WarmUp() {
  for (const char* name : kElements) {
    if (GstElementFactory* factory = gst_element_factory_find(name)) {
      if (GstPluginFeature* loaded = gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory))) gst_object_unref(loaded);
      gst_object_unref(factory);
    }
  }
  if (GstPlugin* typefinders = gst_plugin_load_by_name("typefindfunctions")) gst_object_unref(typefinders);
  ChooseAudioOutput();
}

// The warm-up shares nothing with the user-interface thread but GStreamer's
// registry and the audio output's answer, which never makes that thread wait
// long. A program that ends while the warm-up still waits on the system does
// not wait for it.
std::atomic<bool> warmUpDone{false};  // trivially destroyed: a thread left running may still set it

struct WarmUpThread {
  std::thread thread;
  ~WarmUpThread() {
    if (!thread.joinable()) return;
    if (warmUpDone.load()) {
      thread.join();
    } else {
      thread.detach();
    }
  }
};

}  // namespace

void StartMediaWarmUp() {
  static WarmUpThread warmUp;
  if (!warmUp.thread.joinable()) {
    warmUp.thread = std::thread([] {
      WarmUp();
      warmUpDone.store(true);
    });
  }
}

}  // namespace platform::gtk
