/*
 * Moves a moment of one clip onto journey time by adding the clip's offset and clamps the window
 * to the journey's length. It then takes the clip pieces Journey::Spans gives for the whole
 * seconds the window touches and trims each back to the exact window in that clip's own seconds.
 */
#include "evidence/evidence_window.h"

#include <algorithm>
#include <cmath>

EvidenceWindow WindowAround(const Journey& journey, std::size_t clip, double atSeconds, double before, double after) {
  EvidenceWindow window;
  const double end = journey.Duration();
  window.atMoment = journey.clips[clip].offset + atSeconds;
  window.cutAtStart = window.atMoment - before < 0;
  window.cutAtEnd = window.atMoment + after > end;
  window.fromMoment = std::clamp(window.atMoment - before, 0.0, end);
  window.toMoment = std::clamp(window.atMoment + after, window.fromMoment, end);
  const int firstSecond = static_cast<int>(std::floor(window.fromMoment));
  // A window from 12.5 to 72.5 touches seconds 12 through 72.
  const int lastSecond = static_cast<int>(std::ceil(window.toMoment)) - 1;
  if (lastSecond < firstSecond) return window;
  for (const JourneySpan& span : journey.Spans(firstSecond, lastSecond)) {
    const double offset = journey.clips[span.clip].offset;
    const double from = std::max<double>(span.first, window.fromMoment - offset);
    const double to = std::min<double>(span.last + 1, window.toMoment - offset);
    if (to > from) window.parts.push_back({span.clip, from, to});
  }
  return window;
}
