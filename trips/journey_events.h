#pragma once

#include <optional>
#include <vector>

#include "trips/journey.h"

// The events of a journey: the clips the camera saved for a G-sensor event
// (EVT) or for the driver's button (MAN), and every G-sensor peak above a
// threshold.

// The thresholds of a G peak per axis, in g. x and y count as the camera
// writes them; z counts from its median over the clip, so that gravity (and a
// camera mounted at a slant) makes no peak.
struct GThresholds {
  double x = 0.4;
  double y = 0.4;
  double z = 0.4;
};

// The camera's G-sensor sensitivity levels, 0 (least) to 6 (most sensitive),
// as thresholds: 1.3 g at level 0, then 0.15 g less for each level, down to
// 0.4 g at level 6. A level outside 0 to 6 counts as the nearest of them.
double GThresholdForSensitivity(int level);
GThresholds GThresholdsForSensitivity(int x, int y, int z);

enum class JourneyEventKind { GSensorClip, ButtonClip, GPeak };

struct JourneyEvent {
  JourneyEventKind kind = JourneyEventKind::GPeak;
  int moment = 0;  // a clip's event at the clip's start; a peak at its highest half second
  // The place at that moment (or the nearest fix of its clip within a few
  // seconds), when there is one.
  std::optional<GeoPosition> position;
  // A peak's departure on the axis that went furthest over its threshold, in g.
  double g = 0;
};

// In order of their moments. A run of half seconds over the threshold on any
// axis is one peak.
std::vector<JourneyEvent> FindJourneyEvents(const Journey& journey, const GThresholds& thresholds);

// The place at a moment: that second's fix, else the nearest fix of the same
// clip at most `reach` seconds away (the earlier one on a tie).
std::optional<GeoPosition> PositionNear(const Journey& journey, int moment, int reach = 5);
