#pragma once

#include <optional>
#include <string>
#include <vector>

#include "trips/read_problems.h"
#include "trips/telemetry.h"

// A trip: the data of one clip, or of all clips of a folder joined in the order
// of their start times, with the time zone of the camera's clock.
struct Trip {
  std::string name;                     // the clip's or the folder's name
  std::vector<ClipTelemetry> clips;     // each with its data, earliest first
  std::optional<int> utcOffsetMinutes;  // of the camera's clock; nothing: its local time, zone unknown
};

// Reads the trip at `path`: a clip (its data file beside it, named as the
// player finds it), a data file itself, or a folder, whose clips (*.avi) with a
// data file and a recording time in their names are joined in time order. What
// is unsound is told in `problems` and left out. Nothing, with the reason in
// `error`, when there is nothing to export: no such file or folder, a clip
// without data file, a folder without a clip that has one.
std::optional<Trip> ReadTrip(const std::string& path, ReadProblems& problems, std::string& error);

// The part of a clip from second `first` to second `last`, both included: its
// GPS lines of those seconds and its G-sensor lines of their half seconds.
Trip ClipSlice(const Trip& trip, const ClipTelemetry& clip, int first, int last);
