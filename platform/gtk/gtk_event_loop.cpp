/*
 * Runs the program's posted messages, paints and timers as GLib sources on the default main
 * context. Two custom sources share the Prepare, Check and Dispatch callbacks and tell their
 * queues apart by a flag; each dispatch takes one item off its queue and hands it to WindowEvents.
 * Only the posted queue is locked, so Post may come from another thread and wake the loop. Timers
 * are timeout sources keyed by window and id, destroyed when killed, dropped, reset or when the
 * loop goes.
 */
#include "platform/gtk/gtk_event_loop.h"

#include <algorithm>

#include "platform/window_events.h"

namespace platform::gtk {

namespace {

// Posted messages come before the toolkit's input and redraws; paints of the
// backing bitmaps after posted messages and before input and timers, so a frame
// the toolkit draws shows them.
constexpr int kPostedPriority = G_PRIORITY_HIGH;
// G_PRIORITY_HIGH is -100, so paints run at -50: after posted messages at -100, before timers at
// the default 0.
constexpr int kPaintPriority = G_PRIORITY_HIGH / 2;
constexpr int kTimerPriority = G_PRIORITY_DEFAULT;

struct TimerTarget {
  WindowHandle window;
  int id;
};

gboolean FireTimer(gpointer data) {
  auto* target = static_cast<TimerTarget*>(data);
  WindowEvents::Timer(target->window, target->id);
  // Keeps firing every period until KillTimer or Drop destroys the source.
  return G_SOURCE_CONTINUE;
}

void DeleteTimerTarget(gpointer data) { delete static_cast<TimerTarget*>(data); }

void DestroySource(GSource* source) {
  g_source_destroy(source);
  g_source_unref(source);
}

}  // namespace

// The GSource must come first: g_source_new allocates the whole struct and the callbacks cast the
// GSource pointer back to it.
struct GtkEventLoop::QueueSource {
  GSource base;
  GtkEventLoop* owner;
  bool posted;  // the posted-message queue, else the paint queue
};

GSourceFuncs GtkEventLoop::queueFuncs_ = {&GtkEventLoop::Prepare, &GtkEventLoop::Check,
                                          &GtkEventLoop::Dispatch, nullptr, nullptr, nullptr};

GtkEventLoop::GtkEventLoop() {
  postedSource_ = NewQueueSource(kPostedPriority, true);
  paintSource_ = NewQueueSource(kPaintPriority, false);
}

GtkEventLoop::~GtkEventLoop() {
  DestroySource(postedSource_);
  DestroySource(paintSource_);
  for (auto& [key, source] : timers_) DestroySource(source);
}

GSource* GtkEventLoop::NewQueueSource(int priority, bool posted) {
  GSource* source = g_source_new(&queueFuncs_, sizeof(QueueSource));
  auto* queue = reinterpret_cast<QueueSource*>(source);
  queue->owner = this;
  queue->posted = posted;
  g_source_set_priority(source, priority);
  // Lets a nested loop started by a handler dispatch this source again while the outer dispatch is
  // still running.
  g_source_set_can_recurse(source, TRUE);
  g_source_set_name(source, posted ? "zelvik posted messages" : "zelvik paints");
  g_source_attach(source, nullptr);
  return source;
}

gboolean GtkEventLoop::Prepare(GSource* source, gint* timeout) {
  *timeout = -1;
  return Check(source);
}

gboolean GtkEventLoop::Check(GSource* source) {
  auto* queue = reinterpret_cast<QueueSource*>(source);
  return queue->owner->HasWork(queue->posted);
}

gboolean GtkEventLoop::Dispatch(GSource* source, GSourceFunc, gpointer) {
  auto* queue = reinterpret_cast<QueueSource*>(source);
  queue->owner->RunOne(queue->posted);
  return G_SOURCE_CONTINUE;
}

bool GtkEventLoop::HasWork(bool posted) {
  if (!posted) return !paints_.empty();
  std::lock_guard lock(postedMutex_);
  return !posted_.empty();
}

void GtkEventLoop::RunOne(bool posted) {
  if (posted) {
    // The message is copied out under the lock and handled after it is released, so a handler may
    // Post again or run a nested loop.
    std::pair<WindowHandle, Message> item;
    {
      std::lock_guard lock(postedMutex_);
      if (posted_.empty()) return;
      item = posted_.front();
      posted_.pop_front();
    }
    WindowEvents::Posted(item.first, item.second);
    return;
  }
  if (paints_.empty()) return;
  WindowHandle window = paints_.front();
  paints_.pop_front();
  WindowEvents::Paint(window);
}

void GtkEventLoop::SetTimer(WindowHandle window, int id, int periodMs) {
  // Resetting an existing timer replaces its source instead of adding a second one.
  KillTimer(window, id);
  // A period of 0 or less becomes 1 ms.
  GSource* source = g_timeout_source_new(static_cast<guint>(std::max(periodMs, 1)));
  g_source_set_priority(source, kTimerPriority);
  g_source_set_can_recurse(source, TRUE);
  // DeleteTimerTarget frees the target when the source is destroyed.
  g_source_set_callback(source, FireTimer, new TimerTarget{window, id}, DeleteTimerTarget);
  g_source_attach(source, nullptr);
  timers_[{window, id}] = source;
}

void GtkEventLoop::KillTimer(WindowHandle window, int id) {
  auto it = timers_.find({window, id});
  if (it == timers_.end()) return;
  GSource* source = it->second;
  timers_.erase(it);
  DestroySource(source);
}

void GtkEventLoop::Post(WindowHandle window, const Message& message) {
  {
    std::lock_guard lock(postedMutex_);
    posted_.emplace_back(window, message);
  }
  g_main_context_wakeup(nullptr);
}

void GtkEventLoop::SchedulePaint(WindowHandle window) {
  // A window already waiting for a paint is not queued twice.
  if (std::find(paints_.begin(), paints_.end(), window) == paints_.end()) paints_.push_back(window);
}

void GtkEventLoop::Drop(WindowHandle window) {
  {
    std::lock_guard lock(postedMutex_);
    std::erase_if(posted_, [window](const auto& item) { return item.first == window; });
  }
  std::erase(paints_, window);
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->first.first == window) {
      DestroySource(it->second);
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::gtk
