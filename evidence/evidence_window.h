#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "trips/journey.h"

// The window of an evidence package: the seconds before and after a moment of
// a clip, on the journey the clip belongs to, so that it runs on into the
// clips before and after it. It never runs past the journey's start or end.

inline constexpr double kEvidenceDefaultBefore = 30;
inline constexpr double kEvidenceDefaultAfter = 30;
// The longest window either way: a day.
inline constexpr double kEvidenceLongestSide = 24 * 3600;

struct EvidenceWindow {
  struct Part {
    std::size_t clip = 0;  // in the journey
    double fromSeconds = 0;  // of the clip
    double toSeconds = 0;
  };
  double fromMoment = 0;  // seconds from the journey's start
  double toMoment = 0;
  double atMoment = 0;
  bool cutAtStart = false;  // the journey starts later than asked
  bool cutAtEnd = false;    // it ends sooner
  std::vector<Part> parts;  // in time order; a clip the journey lacks is a gap between two
};

// The window from `before` seconds before second `atSeconds` of clip `clip` to
// `after` seconds after it.
EvidenceWindow WindowAround(const Journey& journey, std::size_t clip, double atSeconds, double before, double after);
