#pragma once

namespace bench {

struct VersusOptions {
  int rounds = 3;
  double seconds = 16.0;  // of 1x playback measured, after a few seconds of warming up
  int fps = 15;           // the demo card's
};

// The real player beside gst-play-1.0 on the same clips, in the same run: clips
// of 800 x 480 and 1280 x 720 MJPEG and of 1920 x 1080 H.264 made for the run,
// each played by both programs in turn. The player runs as it is, its panel
// following the clip, with the map aside (browsers that start no WebKit, no map
// service): a process of its own, this program again with --player-round.
// Prints CPU per second of playback and peak resident memory of each, with
// their ratio and difference, and the player's CPU while paused. Needs a
// display and xdotool (for the pause button).
int RunVersusGstPlay(const VersusOptions& options);

// The player of one round: plays `clip` until it is killed.
int RunPlayerRound(const char* clip);

}  // namespace bench
