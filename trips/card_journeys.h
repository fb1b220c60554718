#pragma once

#include <string>
#include <vector>

#include "trips/journey.h"
#include "trips/read_problems.h"

// The journeys of a camera's card, read from all its clip folders.

// Every clip of the card at `cardRoot`: the *.avi files (any case) in the
// folders of its DCIM folder (any case) whose names carry a recording time, in
// no particular order. Linked folders are not entered; a clip that is no
// regular file is left out.
std::vector<std::string> CardClipPaths(const std::string& cardRoot);

// The clip at `clipPath` with the data of its data file; a clip whose data file
// cannot be read has none. Nothing when its name carries no recording time.
std::optional<JourneyClip> ReadJourneyClip(const std::string& clipPath, ReadProblems& problems);

// The journeys of the card that `path` (a clip or folder) lies on, or, for a
// path on no card, of the clips of its folder (the folder itself for a folder).
std::vector<Journey> ReadCardJourneys(const std::string& path, ReadProblems& problems);
