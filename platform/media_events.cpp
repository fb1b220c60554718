/*
 * Keeps a media graph's events for polling and wakes the notify window by posting a message;
 * endReported_ stops a second end of stream until Clear or Rearm.
 */
#include "platform/media_events.h"

#include "platform/media_graph.h"

namespace platform {

void MediaEventQueue::SetNotifyWindow(Window* window, MessageId message) {
  // Only the handle is kept, so EndOfStream looks the window up again each time.
  notifyWindow_ = window != nullptr ? window->Handle() : 0;
  notifyMessage_ = message;
}

void MediaEventQueue::EndOfStream() {
  if (endReported_) return;
  endReported_ = true;
  events_.push_back(MediaGraph::kEventComplete);
  if (Window* window = Window::FromHandle(notifyWindow_)) window->PostMessage(notifyMessage_, 0, 0);
}

bool MediaEventQueue::GetEvent(long& code) {
  if (events_.empty()) return false;
  code = events_.front();
  events_.pop_front();
  return true;
}

void MediaEventQueue::Clear() {
  events_.clear();
  endReported_ = false;
}

}  // namespace platform
