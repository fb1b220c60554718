/*
 * Simulates media playback on the backend's virtual clock, reading a clip's length and picture
 * size when a file is rendered. The position is kept as basePosition_ at baseTime_; while running,
 * the elapsed milliseconds times the rate are added to it. Rebase folds the elapsed time into the
 * base before any change of state, rate or position, so the position carries on from where it was.
 * While running, Schedule keeps two event-loop alarms: one for the next whole second, which
 * changes the picture, and one for the end of the stream. The alarms capture this, so they are
 * cancelled in the destructor. Nothing plays until RenderFile has succeeded.
 */
#include "platform/headless/headless_media_graph.h"

#include <algorithm>
#include <cmath>

#include "platform/headless/avi_header.h"
#include "platform/headless/headless_backend.h"
#include "platform/raster/draw.h"
#include "platform/raster/packed_dib.h"

namespace platform::headless {

HeadlessMediaGraph::HeadlessMediaGraph(std::weak_ptr<HeadlessBackend> backend, PictureSource pictures,
                                       bool videoRenderer, bool decoderGivesUp)
    : backend_(std::move(backend)),
      pictures_(std::move(pictures)),
      videoRenderer_(videoRenderer),
      decoderGivesUp_(decoderGivesUp) {}

HeadlessMediaGraph::~HeadlessMediaGraph() {
  CancelAlarms();
  if (auto backend = backend_.lock()) backend->Forget(this);
}

std::int64_t HeadlessMediaGraph::Now() const {
  auto backend = backend_.lock();
  // Once the backend is gone, the time stays at baseTime_, so no time elapses and the position
  // stays put.
  return backend ? backend->Now() : baseTime_;
}

bool HeadlessMediaGraph::RenderFile(const std::string& path) {
  path_ = path;
  std::optional<AviFacts> facts = ReadAviFacts(path);
  rendered_ = facts.has_value();
  // A newly rendered file starts without the decoder failure of the one before it.
  failed_ = false;
  stopTime_ = rendered_ ? facts->seconds : 0.0;
  size_ = rendered_ ? Size{facts->width, facts->height} : Size{};
  return rendered_;
}

// A decoder that gives up does so at its moment, or at once when the clip runs
// from beyond it.
double HeadlessMediaGraph::StreamEnd() const {
  if (!decoderGivesUp_) return stopTime_;
  // With a stop time of 4, a clip started from 0 ends at 1.5, and one started from 3 ends at 3 at
  // once.
  return std::min(stopTime_, std::max(basePosition_, kDecoderGivesUpAt));
}

double HeadlessMediaGraph::PositionAt(std::int64_t now) const {
  // When not running, the position holds at its base, capped at the stop time.
  if (state_ != State::Running || failed_) return std::min(basePosition_, stopTime_);
  // With base 2, 1500 ms elapsed and rate 2, the position is 2 + 1.5 × 2 = 5, before the cap.
  double position = basePosition_ + static_cast<double>(now - baseTime_) / 1000.0 * rate_;
  return std::min(position, StreamEnd());
}

double HeadlessMediaGraph::CurrentPosition() { return rendered_ ? PositionAt(Now()) : 0.0; }

void HeadlessMediaGraph::Rebase() {
  basePosition_ = PositionAt(Now());
  baseTime_ = Now();
}

void HeadlessMediaGraph::CancelAlarms() {
  if (auto backend = backend_.lock())
    for (std::uint64_t alarm : alarms_) backend->Loop().CancelAlarm(alarm);
  alarms_.clear();
}

// While running: the next second's picture, and the end of the stream.
void HeadlessMediaGraph::Schedule() {
  CancelAlarms();
  auto backend = backend_.lock();
  // The rate check also keeps timeOf from dividing by zero.
  if (!backend || state_ != State::Running || !rendered_ || rate_ <= 0.0) return;
  HeadlessEventLoop& loop = backend->Loop();
  auto timeOf = [this](double position) {
    // Rounds up so that an alarm never fires before its position is reached. From base 0.3 at rate
    // 2, position 1.0 is due after 350 ms.
    return baseTime_ + static_cast<std::int64_t>(std::ceil((position - basePosition_) / rate_ * 1000.0));
  };
  // From base 2.7 the next picture change is at 3.
  double nextSecond = std::floor(basePosition_) + 1.0;
  if (nextSecond < StreamEnd())
    alarms_.push_back(loop.AddAlarm(timeOf(nextSecond), [this] {
      Rebase();  // the next alarm counts from the second just reached
      ShowPicture();
      Schedule();
    }));
  // Once the end has been reported, no end alarm is set again until the queue is rearmed, as
  // SetCurrentPosition does.
  if (!events_.EndReported())
    alarms_.push_back(loop.AddAlarm(timeOf(StreamEnd()), [this] { OnEndOfStream(); }));
}

void HeadlessMediaGraph::Run() {
  if (!rendered_) return;
  // While not running, PositionAt returns the held base, so this Rebase only moves baseTime_ to
  // now before the clock starts to count.
  Rebase();
  state_ = State::Running;
  if (failed_) {
    // The stream broke off earlier: it cannot run on.
    events_.EndOfStream();
    return;
  }
  ShowPicture();
  Schedule();
}

void HeadlessMediaGraph::Pause() {
  if (!rendered_) return;
  Rebase();
  state_ = State::Paused;
  CancelAlarms();
  ShowPicture();
}

void HeadlessMediaGraph::Stop() {
  if (!rendered_) return;
  Rebase();
  state_ = State::Stopped;
  CancelAlarms();
}

void HeadlessMediaGraph::SetCurrentPosition(double seconds) {
  if (!rendered_) return;
  // Clamped, so -1 gives 0 and any value beyond the clip gives its stop time.
  basePosition_ = std::clamp(seconds, 0.0, stopTime_);
  baseTime_ = Now();
  events_.Rearm();
  ShowPicture();
  Schedule();
}

void HeadlessMediaGraph::SetRate(double rate) {
  // A rate of zero or less is ignored.
  if (rate <= 0.0) return;
  Rebase();
  rate_ = rate;
  Schedule();
}

void HeadlessMediaGraph::SetNotifyWindow(Window* window, MessageId message) { events_.SetNotifyWindow(window, message); }

void HeadlessMediaGraph::OnEndOfStream() {
  Rebase();
  // An end reached before the stop time can only come from the decoder giving up. It marks the
  // clip failed, so a later Run reports the end again at once.
  if (basePosition_ < stopTime_) failed_ = true;  // the decoder gave up short of the end
  events_.EndOfStream();
}

bool HeadlessMediaGraph::GetEvent(long& code) { return events_.GetEvent(code); }

bool HeadlessMediaGraph::NativeVideoSize(Size& size) {
  if (!rendered_ || !videoRenderer_) return false;
  size = size_;
  return true;
}

void HeadlessMediaGraph::SetVideoWindow(Window* window) { video_.SetWindow(window); }

void HeadlessMediaGraph::SetVideoPosition(Rect source, Rect destination) {
  video_.SetPosition(source, destination);
  RepaintVideo();
}

// The picture of the current second, kept, and drawn into the video window.
void HeadlessMediaGraph::ShowPicture() {
  if (!rendered_ || !videoRenderer_) return;
  double position = PositionAt(Now());
  int second = static_cast<int>(std::floor(position));
  // At the very end, shows the last whole second: with stop time 4.0 and position 4, second 4
  // becomes ceil(4) - 1 = 3.
  if (second >= stopTime_ && second > 0) second = static_cast<int>(std::ceil(stopTime_)) - 1;
  // The same second only redraws the picture already kept.
  if (shownSecond_ == second && !picture_.Empty()) {
    RepaintVideo();
    return;
  }
  shownSecond_ = second;
  // The shade stays between 40 and 239: second 3 gives 40 + 39 = 79.
  int shade = 40 + (second * 13) % 200;
  picture_ = pictures_ ? pictures_(path_, position, size_) : Bitmap(size_.width, size_.height, Rgb(shade, shade, shade));
  RepaintVideo();
}

void HeadlessMediaGraph::RepaintVideo() {
  // Nothing is drawn until some picture has been made.
  if (picture_.Empty()) return;
  video_.Draw(picture_.GetSize(),
              [this](Bitmap& target, Rect to, Rect from) { raster::StretchCopy(target, to, picture_, from); });
}

std::vector<std::uint8_t> HeadlessMediaGraph::CurrentImage() { return raster::PackedDib(picture_); }

}  // namespace platform::headless
