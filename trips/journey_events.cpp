/*
 * Finds a journey's events: one for each EVT or MAN clip at the clip's start, and one for each run
 * of G-sensor half seconds over a threshold. AddPeaks measures each sample against per-axis
 * thresholds, with z counted from the clip's median, and keeps the strongest sample of a run.
 * PositionNear then gives each event a fix from the same clip, and FindJourneyEvents puts all
 * events in moment order.
 */
#include "trips/journey_events.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLeastSensitiveG = 1.3;
constexpr double kStepG = 0.15;
constexpr int kMostSensitiveLevel = 6;

// The median of the finite values, or 0 without any.
double MedianOf(std::vector<double> values) {
  std::erase_if(values, [](double v) { return !std::isfinite(v); });
  if (values.empty()) return 0;
  // For an even count this is the upper of the two middle values: [1, 2, 3, 4] gives 3.
  auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// How far over its threshold the sample goes on its furthest axis: the ratio
// of departure to threshold (above 1 over it), and that departure in g.
struct Excess {
  double ratio = 0;
  double g = 0;
};

Excess ExcessOf(const GSample& sample, double zRest, const GThresholds& thresholds) {
  Excess most;
  const double departures[] = {sample.x, sample.y, sample.z - zRest};
  const double limits[] = {thresholds.x, thresholds.y, thresholds.z};
  for (int axis = 0; axis < 3; ++axis) {
    const double g = std::fabs(departures[axis]);
    if (std::isnan(g)) continue;  // no number on that axis
    // A threshold of 0 or less gives ratio 0, so that axis never makes a peak. Because the
    // comparison is strict, a tie between axes keeps the earlier axis.
    const double ratio = limits[axis] > 0 ? g / limits[axis] : 0;
    if (ratio > most.ratio) most = {ratio, g};
  }
  return most;
}

void AddPeaks(const Journey& journey, std::size_t index, const GThresholds& thresholds,
              std::vector<JourneyEvent>& events) {
  const JourneyClip& clip = journey.clips[index];
  std::vector<double> z;
  z.reserve(clip.gsensor.size());
  for (const GSample& sample : clip.gsensor) z.push_back(sample.z);
  const double zRest = MedianOf(std::move(z));

  const int from = journey.HeldFrom(index), until = journey.HeldUntil(index);
  std::optional<JourneyEvent> peak;
  double peakRatio = 0;
  // The loop runs one pass past the last sample, which is never held, so that a peak running to
  // the clip's end is still closed and pushed.
  for (std::size_t half = 0; half <= clip.gsensor.size(); ++half) {
    // There are two samples to a second, so half 7 of a clip at offset 30 is moment 33.
    const int moment = clip.offset + static_cast<int>(half / 2);
    // Samples in moments that the next clip holds count as quiet. They end a peak here, and the
    // later clip reports that time instead.
    const bool held = half < clip.gsensor.size() && moment >= from && moment < until;
    const Excess excess = held ? ExcessOf(clip.gsensor[half], zRest, thresholds) : Excess{};
    if (excess.ratio > 1) {
      // The peak takes the moment and g of its highest ratio; an equal ratio later in the run
      // keeps the first one.
      if (!peak || excess.ratio > peakRatio) {
        if (!peak) peak.emplace();
        peak->moment = moment;
        peak->g = excess.g;
        peakRatio = excess.ratio;
      }
    } else if (peak) {
      peak->position = PositionNear(journey, peak->moment);
      events.push_back(*peak);
      peak.reset();
    }
  }
}

}  // namespace

double GThresholdForSensitivity(int level) {
  return kLeastSensitiveG - kStepG * std::clamp(level, 0, kMostSensitiveLevel);
}

GThresholds GThresholdsForSensitivity(int x, int y, int z) {
  return {GThresholdForSensitivity(x), GThresholdForSensitivity(y), GThresholdForSensitivity(z)};
}

std::optional<GeoPosition> PositionNear(const Journey& journey, int moment, int reach) {
  const JourneyPlace place = journey.PlaceAt(moment);
  const std::vector<GpsSecond>& gps = journey.clips[place.clip].gps;
  for (int distance = 0; distance <= reach; ++distance) {
    // The earlier second is tried first, so it wins at equal distance. The search never leaves the
    // clip that PlaceAt chose.
    for (int second : {place.second - distance, place.second + distance}) {
      if (second >= 0 && second < static_cast<int>(gps.size()) && gps[second].position) return gps[second].position;
    }
  }
  return std::nullopt;
}

std::vector<JourneyEvent> FindJourneyEvents(const Journey& journey, const GThresholds& thresholds) {
  std::vector<JourneyEvent> events;
  for (std::size_t i = 0; i < journey.clips.size(); ++i) {
    const JourneyClip& clip = journey.clips[i];
    if (clip.kind == RecordingKind::GSensorEvent || clip.kind == RecordingKind::Button) {
      const JourneyEventKind kind =
          clip.kind == RecordingKind::GSensorEvent ? JourneyEventKind::GSensorClip : JourneyEventKind::ButtonClip;
      events.push_back({kind, clip.offset, PositionNear(journey, clip.offset), 0});
    }
    AddPeaks(journey, i, thresholds, events);
  }
  // The sort is stable, so events at the same moment keep the order they were found in: clip by
  // clip, with a clip's own event before its peaks.
  std::stable_sort(events.begin(), events.end(),
                   [](const JourneyEvent& a, const JourneyEvent& b) { return a.moment < b.moment; });
  return events;
}
