#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "trips/read_problems.h"
#include "trips/telemetry.h"

// A trip's reader of a clip's data file: every GPS and G-sensor line with all
// its fields, bounded as the player's own reader is (an overlong line is
// skipped) and by what a clip can hold. What is unsound is told in `problems`
// under the data file's name and left out; the rest is kept.

// The longest clip a data file may describe: two hours.
inline constexpr int kLongestClipSeconds = 2 * 60 * 60;
// A data file of two hours is under two megabytes; more than this is no data file.
inline constexpr std::size_t kLargestDataFile = 32u << 20;

// Reads the data file at `telemetry.dataPath` into `telemetry.gps` and
// `telemetry.gsensor`. False when it cannot be opened (or is no regular file).
bool ReadTelemetry(ClipTelemetry& telemetry, ReadProblems& problems);

// The same from an open stream of the file's bytes; `fileName` names it in `problems`.
void ReadTelemetryFrom(std::FILE* data, const std::string& fileName, ClipTelemetry& telemetry,
                       ReadProblems& problems);
