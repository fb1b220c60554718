#pragma once

#include <optional>
#include <string>

#include "tools/bench/process_tree.h"

namespace bench {

// What one round of the map benchmark measured. Times are on the monotonic
// clock, in milliseconds; 0 where the round saw no such moment.
struct RoundResult {
  double shownMs = 0;   // the main window's first frame
  double openedMs = 0;  // the first clip opened
  double pageMs = 0;    // the map's page loaded after that (with the map only)
  double tilesMs = 0;   // every tile of that page drawn (with the map only)
  double cpuSecondsPerSecond = 0;  // of the whole process tree, per second of 1x playback
  double ownCpuSecondsPerSecond = 0;  // of the player's own process alone (WebKit's are the rest)
  Memory memory;                   // of the whole process tree at the end of that playback
};

// The monotonic clock in milliseconds, as rounds report it.
double MonotonicMs();

// One round, in the process the benchmark started for it:
//   zelvik-bench-map --round with|without|detached CARD_DIR CONFIG_SYS CPU_SECONDS
// Opens the card's first clip folder in the real player, plays its first clip
// (with the map, also with the detached map open) and prints its RoundResult.
int RunMapRound(int argc, char** argv);

std::optional<RoundResult> ParseRoundResult(const std::string& output);

}  // namespace bench
