#pragma once

#include <cstdint>

namespace platform {
class Window;
}

// Timers of the window that runs the clock (the main window).
inline constexpr int TIMER_TICK = 1;            // one tick each period while a clip plays
inline constexpr int TIMER_REPAINT_TICK = 100;  // one tick after a paint
inline constexpr int TIMER_OPEN_REFRESH = 2000; // one tick after a clip's first picture

// The clock state derived from the media position on every tick, read by the
// main window, the playback engine, the clip list and the map view. It is
// written only through its own operations; the tick timer is armed and killed
// only here, on the window attached at set-up.
struct PlaybackClockState {
  std::int32_t positionMs = 0;       // media position, truncated to milliseconds
  std::int32_t currentSecond = 0;    // positionMs / 1000: the GPS table index
  std::int32_t graphHalfSecond = 0;  // half second up to which the graph is drawn
  std::int32_t tickPeriodMs = 250;   // 500, 250 or 100 by playback rate
  std::uint8_t rearmTickTimer = 0;   // a speed change happened during playback
  std::uint8_t graphNeedsRedraw = 0; // the window was painted: redraw the whole graph
  std::uint8_t tickSinceOpen = 0;    // a tick has run since the clip was opened

  // The window whose timers run the tick; none until set-up attaches one.
  void AttachTickWindow(platform::Window* window) { tickWindow_ = window; }

  // Back to the start of the clip.
  void Rewind() { positionMs = currentSecond = graphHalfSecond = 0; }
  // A tick read the media position; returns the half-second carry (1 from x.500 on).
  int FollowPosition(double seconds);
  // The seek bar asked for a second: the clock and the graph stand there.
  void SeekToSecond(int second);
  // The graph has caught up with the position, or starts again from the left.
  void GraphReachesPosition() { graphHalfSecond = positionMs / 500; }
  void RestartGraph() { graphHalfSecond = 0; }
  void RequestGraphRedraw() { graphNeedsRedraw = 1; }
  void GraphRedrawn() { graphNeedsRedraw = 0; }
  // The second index starts again once it reaches the clip's length class.
  void WrapSecond(int clipSeconds);

  // The tick period that goes with a playback rate; a change while playing makes
  // every later tick re-arm the timer with it.
  void SetTickPeriod(int periodMs) { tickPeriodMs = periodMs; }
  void ChangeRate(double rate, bool playing);

  // TIMER_TICK with tickPeriodMs, or with its own period (backward play).
  void StartTick() { StartTick(tickPeriodMs); }
  void StartTick(int periodMs);
  void StopTick();
  // Re-arms a running tick with the current period after a speed change.
  void RearmTickAfterRateChange();

  // A clip was opened: no tick has run for it yet.
  void ClipOpened() { tickSinceOpen = 0; }
  // The first picture of a clip is up: one refresh tick shows its panel, once.
  void FirstPictureShown(int refreshDelayMs);

 private:
  platform::Window* tickWindow_ = nullptr;
};

extern PlaybackClockState PlaybackClock;
