/*
 * A virtual-time event loop. Posted items and paints wait in queues until RunOne or RunPending
 * runs them, with posted items always ahead of paints. Timers keyed by (window, id) and one-shot
 * alarms keyed by id take their arming order from the shared armCount_, so the two kinds are
 * ordered together. Advance first drains pending work, then repeatedly fires the earliest timer or
 * alarm due within the target time and drains again after each one.
 */
#include "platform/headless/headless_event_loop.h"

#include <algorithm>
#include <stdexcept>

#include "platform/window_events.h"

namespace platform::headless {

namespace {
// A handler that keeps posting to itself would never let a test finish.
constexpr int kMaxPendingRun = 1'000'000;
}  // namespace

void HeadlessEventLoop::SetTimer(WindowHandle window, int id, int periodMs) {
  // The period is at least 1 ms, so a zero period cannot fire again at the same instant without
  // end.
  int period = std::max(periodMs, 1);
  // Setting an existing key replaces its due time and its place in the arming order.
  timers_[{window, id}] = Timer{period, now_ + period, ++armCount_};
}

void HeadlessEventLoop::KillTimer(WindowHandle window, int id) { timers_.erase({window, id}); }

std::optional<int> HeadlessEventLoop::TimerPeriod(WindowHandle window, int id) const {
  auto it = timers_.find({window, id});
  if (it == timers_.end()) return std::nullopt;
  return it->second.periodMs;
}

std::optional<std::int64_t> HeadlessEventLoop::TimerDue(WindowHandle window, int id) const {
  auto it = timers_.find({window, id});
  if (it == timers_.end()) return std::nullopt;
  return it->second.due;
}

std::vector<int> HeadlessEventLoop::TimerIds(WindowHandle window) const {
  std::vector<int> ids;
  // The map is ordered by (window, id), so the ids come out ascending.
  for (const auto& [key, timer] : timers_)
    if (key.first == window) ids.push_back(key.second);
  return ids;
}

std::uint64_t HeadlessEventLoop::AddAlarm(std::int64_t at, std::function<void()> call) {
  std::uint64_t armed = ++armCount_;
  // An alarm set in the past is due now; its id is the arming count, shared with the timers.
  alarms_[armed] = Alarm{std::max(at, now_), armed, std::move(call)};
  return armed;
}

void HeadlessEventLoop::CancelAlarm(std::uint64_t alarm) { alarms_.erase(alarm); }

void HeadlessEventLoop::Post(WindowHandle window, const Message& message) {
  queue_.push_back(Item{window, message, {}});
}

void HeadlessEventLoop::PostTask(WindowHandle window, std::function<void()> task) {
  queue_.push_back(Item{window, std::nullopt, std::move(task)});
}

void HeadlessEventLoop::SchedulePaint(WindowHandle window) {
  if (std::find(paints_.begin(), paints_.end(), window) == paints_.end()) paints_.push_back(window);
}

void HeadlessEventLoop::Drop(WindowHandle window) {
  // Alarms are not tied to a window, so they stay.
  std::erase_if(queue_, [window](const Item& item) { return item.window == window; });
  std::erase(paints_, window);
  std::erase_if(timers_, [window](const auto& entry) { return entry.first.first == window; });
}

std::vector<Message> HeadlessEventLoop::PendingMessages(WindowHandle window) const {
  std::vector<Message> messages;
  for (const Item& item : queue_)
    if (item.window == window && item.message) messages.push_back(*item.message);
  return messages;
}

std::optional<std::int64_t> HeadlessEventLoop::NextDue() const {
  std::optional<std::int64_t> due;
  for (const auto& [key, timer] : timers_)
    if (!due || timer.due < *due) due = timer.due;
  for (const auto& [id, alarm] : alarms_)
    if (!due || alarm.due < *due) due = alarm.due;
  return due;
}

bool HeadlessEventLoop::RunOne() {
  // Posted work runs before any paint; a paint runs only when the queue is empty.
  if (!queue_.empty()) {
    Item item = std::move(queue_.front());
    queue_.pop_front();
    ++dispatched_;
    if (item.message) {
      WindowEvents::Posted(item.window, *item.message);
    } else if (item.task) {
      item.task();
    }
    return true;
  }
  if (!paints_.empty()) {
    WindowHandle window = paints_.front();
    paints_.pop_front();
    ++dispatched_;
    WindowEvents::Paint(window);
    return true;
  }
  return false;
}

void HeadlessEventLoop::RunPending() {
  // Throws once more than one million items have run in a single call.
  for (int n = 0; RunOne(); ++n)
    if (n == kMaxPendingRun) throw std::runtime_error("headless event loop: posted work never ends");
}

bool HeadlessEventLoop::FireNext(std::int64_t limit) {
  auto next = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    const Timer& t = it->second;
    // Among timers due by the limit, picks the earliest, breaking ties by the lower arming count.
    if (t.due > limit) continue;
    if (next == timers_.end() || t.due < next->second.due ||
        (t.due == next->second.due && t.armed < next->second.armed))
      next = it;
  }
  auto alarm = alarms_.end();
  for (auto it = alarms_.begin(); it != alarms_.end(); ++it) {
    const Alarm& a = it->second;
    if (a.due > limit) continue;
    // A strict < keeps the first of equal-time alarms met in the map.
    if (alarm == alarms_.end() || a.due < alarm->second.due) alarm = it;  // ids follow arming order
  }
  // An alarm goes first when it is earlier, or equally due and armed earlier.
  bool alarmFirst = alarm != alarms_.end() &&
                    (next == timers_.end() || alarm->second.due < next->second.due ||
                     (alarm->second.due == next->second.due && alarm->second.armed < next->second.armed));
  if (alarmFirst) {
    // The clock never moves back, even when a nested run has already passed this due time.
    now_ = std::max(now_, alarm->second.due);
    // The call is moved out and the alarm erased before it runs, so the call may add or cancel
    // alarms freely.
    std::function<void()> call = std::move(alarm->second.call);
    alarms_.erase(alarm);
    ++dispatched_;
    call();
    return true;
  }
  if (next == timers_.end()) return false;
  auto [window, id] = next->first;
  Timer& timer = next->second;
  now_ = std::max(now_, timer.due);
  // An overdue timer fires once and then keeps its period from now.
  timer.due = now_ + timer.periodMs;
  timer.armed = ++armCount_;
  ++dispatched_;
  WindowEvents::Timer(window, id);
  return true;
}

void HeadlessEventLoop::Advance(std::int64_t ms) {
  // A negative ms counts as 0.
  std::int64_t end = now_ + std::max<std::int64_t>(ms, 0);
  RunPending();
  while (FireNext(end)) RunPending();
  // Keeps a later clock if a handler advanced past the target.
  now_ = std::max(now_, end);
}

}  // namespace platform::headless
