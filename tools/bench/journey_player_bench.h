#pragma once

namespace bench {

struct JourneyPlayerOptions {
  int clicks = 10;          // timeline clicks timed, each into another clip
  int rounds = 3;           // CPU rounds, each with the journey window open and then closed
  double cpuSeconds = 15;   // seconds of playback measured in each of them
};

// The real player (zelvik-player, a process of its own) on a card of real
// 800 x 480 MJPEG clips made for the run, driven through the X display as a
// user drives it: the journey window opened from the map button, its timeline
// clicked, and the picture of the new moment read off the video window; then
// the CPU of the player's whole process tree while it plays, with the journey
// window open and with it closed. Prints each figure beside its goal with
// "met" or "not met". Returns 0 when everything could be measured.
int RunJourneyPlayerBench(const JourneyPlayerOptions& options);

}  // namespace bench
