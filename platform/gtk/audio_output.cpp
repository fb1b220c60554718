#include "platform/gtk/audio_output.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>

namespace platform::gtk {
namespace {

bool IsSilentSink(GstElement* element) {
  GstElementFactory* factory = gst_element_get_factory(element);
  const char* name = factory != nullptr ? GST_OBJECT_NAME(factory) : "";
  return std::strcmp(name, "fakesink") == 0 || std::strcmp(name, "fakeaudiosink") == 0;
}

// autoaudiosink settles for a silent sink of its own when no output opens; it
// chooses its child on the way to READY.
bool FoundRealOutput(GstElement* autoSink) {
  bool real = false;
  GstIterator* children = gst_bin_iterate_elements(GST_BIN(autoSink));
  GValue item = G_VALUE_INIT;
  while (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
    if (!IsSilentSink(GST_ELEMENT(g_value_get_object(&item)))) real = true;
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst_iterator_free(children);
  return real;
}

bool SystemOutputOpens() {
  GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
  if (sink == nullptr) return false;
  gst_object_ref_sink(sink);
  bool opens = gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS && GST_IS_BIN(sink) &&
               FoundRealOutput(sink);
  gst_element_set_state(sink, GST_STATE_NULL);
  gst_object_unref(sink);
  return opens;
}

// The one answer of the run, asked for by the warm-up thread and the
// user-interface thread alike. Whoever comes first asks the system; the other
// waits for the answer, the user-interface thread only for a while: a sound
// server that never answers must not hold up the player (that clip plays
// silently). Made once and never freed, so that a warm-up thread still asking
// when the program ends finds it in place.
struct Choice {
  enum class Answer { NotAsked, Asking, Opens, Silent };
  std::mutex mutex;
  std::condition_variable answered;
  Answer answer = Answer::NotAsked;

  static Choice& Of() {
    static Choice* const choice = new Choice;
    return *choice;
  }

  // True for the system's output, false for the silent sink; none when another
  // thread is asking and has not answered within `wait`.
  std::optional<bool> SystemOutput(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex);
    if (answer == Answer::NotAsked) {
      answer = Answer::Asking;
      lock.unlock();
      const bool opens = SystemOutputOpens();
      lock.lock();
      answer = opens ? Answer::Opens : Answer::Silent;
      answered.notify_all();
    } else if (!answered.wait_for(lock, wait, [this] { return answer != Answer::Asking; })) {
      return std::nullopt;
    }
    return answer == Answer::Opens;
  }
};

}  // namespace

void ChooseAudioOutput() { Choice::Of().SystemOutput(std::chrono::milliseconds(0)); }

GstElement* MakeAudioOutput() {
  const std::optional<bool> systemOutput = Choice::Of().SystemOutput(std::chrono::seconds(2));
  if (!systemOutput) GST_WARNING("the system's audio output has not answered yet: this clip plays silently");
  if (systemOutput.value_or(false)) {
    if (GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr)) return sink;
  }
  GstElement* silent = gst_element_factory_make("fakesink", nullptr);
  if (silent != nullptr) g_object_set(silent, "sync", TRUE, nullptr);
  return silent;
}

}  // namespace platform::gtk
