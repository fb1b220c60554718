/*
 * Positions read on ticks are split here into milliseconds, seconds and a half-second carry. The
 * tick and refresh timers go to the window attached at set-up, and do nothing before one is
 * attached.
 */
#include "playback/playback_clock.h"

#include "platform/window.h"

PlaybackClockState PlaybackClock;

// For 12.7 s: positionMs 12700, currentSecond 12, carry 1 since 700 >= 500; marking a tick as run
// also stops a later FirstPictureShown until ClipOpened.
int PlaybackClockState::FollowPosition(double seconds) {
  positionMs = static_cast<std::int32_t>(seconds * 1000.0);
  currentSecond = positionMs / 1000;
  tickSinceOpen = 1;
  return positionMs % 1000 >= 500 ? 1 : 0;
}

void PlaybackClockState::SeekToSecond(int second) {
  // Second 7 gives positionMs 7000 and graphHalfSecond 14.
  positionMs = second * 1000;
  graphHalfSecond = 2 * second;
  currentSecond = second;
}

void PlaybackClockState::WrapSecond(int clipSeconds) {
  if (currentSecond >= clipSeconds) currentSecond = 0;
}

void PlaybackClockState::ChangeRate(double rate, bool playing) {
  // Only 0.5 and 1.0 have their own periods; any other rate ticks every 100 ms.
  tickPeriodMs = rate == 0.5 ? 500 : rate == 1.0 ? 250 : 100;
  if (playing) rearmTickTimer = 1;
}

void PlaybackClockState::StartTick(int periodMs) {
  if (tickWindow_ != nullptr) tickWindow_->SetTimer(TIMER_TICK, periodMs);
}

void PlaybackClockState::StopTick() {
  if (tickWindow_ != nullptr) tickWindow_->KillTimer(TIMER_TICK);
}

void PlaybackClockState::RearmTickAfterRateChange() {
  // The flag is never cleared: once the speed changed during playback, every tick re-arms.
  if (rearmTickTimer) StartTick();
}

void PlaybackClockState::FirstPictureShown(int refreshDelayMs) {
  if (tickSinceOpen) return;
  tickSinceOpen = 1;
  if (tickWindow_ != nullptr) tickWindow_->SetTimer(TIMER_OPEN_REFRESH, refreshDelayMs);
}
