#pragma once

#include <deque>

#include "platform/messages.h"
#include "platform/window.h"

namespace platform {

// The event queue of a media graph: the end of the stream is queued once until
// the position moves again, and each event is announced by posting the notify
// message to the notify window (nothing is posted to a window that is gone).
class MediaEventQueue {
 public:
  void SetNotifyWindow(Window* window, MessageId message);

  // The stream has played to its end: queued and announced, unless it has been
  // since the last Rearm.
  void EndOfStream();
  bool EndReported() const { return endReported_; }
  // The position moved: the end may come again.
  void Rearm() { endReported_ = false; }

  // Takes the next queued event; false when there is none.
  bool GetEvent(long& code);
  // Drops the queued events and rearms (a new file).
  void Clear();

 private:
  WindowHandle notifyWindow_ = 0;
  MessageId notifyMessage_ = 0;
  std::deque<long> events_;
  bool endReported_ = false;
};

}  // namespace platform
