#pragma once

#include <optional>
#include <string>

#include "tools/bench/process_tree.h"

namespace bench {

// What one round of the map benchmark measured.
struct RoundResult {
  double shownMs = 0;    // the main window's first frame, on the monotonic clock
  double browserMs = 0;  // the browser's first page loaded; 0 without the map
  double cpuPercent = 0;
  Memory memory;
};

// The monotonic clock in milliseconds, as rounds report it.
double MonotonicMs();

// One round, in the process the benchmark started for it:
//   zelvik-bench-map --round with|without CARD_DIR CONFIG_SYS CPU_SECONDS
// Plays the card's first clip in the real player and prints its RoundResult.
int RunMapRound(int argc, char** argv);

std::optional<RoundResult> ParseRoundResult(const std::string& output);

}  // namespace bench
