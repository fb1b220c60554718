/*
 * Builds a journey's one-line summary: SummarizeJourney gathers the start, length, distance, top
 * speed and event count from the journey, its route and its events, and JourneySummaryLine formats
 * them as the date, start and end time of day, duration, then distance and speed in kilometres or
 * miles, then the events.
 */
#include "trips/journey_summary.h"

#include <cstdio>

#include "trips/export_text.h"

namespace {

constexpr double kMetresPerMile = 1609.344;
constexpr CameraMs kMsPerDay = 86'400'000;

std::string TimeOfDay(CameraMs time) {
  // The double modulo makes a negative time wrap into the day: -1,000 ms gives 86,399 s, which is
  // 23:59:59.
  const CameraMs inDay = (time % kMsPerDay + kMsPerDay) % kMsPerDay / 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60),
                static_cast<int>(inDay % 60));
  return text;
}

std::string Lasting(int seconds) {
  // Seconds are dropped once there are hours: 3,725 s gives "1 h 2 min".
  if (seconds >= 3600) return std::to_string(seconds / 3600) + " h " + std::to_string(seconds / 60 % 60) + " min";
  if (seconds >= 60) return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
  return std::to_string(seconds) + " s";
}

}  // namespace

JourneySummary SummarizeJourney(const Journey& journey, const std::vector<RoutePoint>& route,
                                 const std::vector<JourneyEvent>& events) {
  return {journey.StartMs(), journey.Duration(), !route.empty(), RouteMetres(route), MaxSpeedKmh(route),
          static_cast<int>(events.size())};
}

std::string JourneySummaryLine(const JourneySummary& summary, bool miles) {
  const CameraMs end = summary.start + CameraMs{summary.seconds} * 1000;
  // The first ten characters of FormatTime's text, without an offset, give the date; the end is
  // the start plus the duration.
  std::string line = FormatTime(summary.start, std::nullopt).substr(0, 10) + "  " + TimeOfDay(summary.start) +
                     " \u2013 " + TimeOfDay(end) + "  (" + Lasting(summary.seconds) + ")   ";
  if (summary.hasFixes) {
    const double distance = miles ? summary.metres / kMetresPerMile : summary.metres / 1000;
    line += NumberText(distance, 1) + (miles ? " mi" : " km");
    if (summary.maxSpeedKmh) {
      // km/h to mph through metres per mile: 100 km/h gives about 62.1 mph.
      const double speed = miles ? *summary.maxSpeedKmh * 1000 / kMetresPerMile : *summary.maxSpeedKmh;
      line += "   max " + NumberText(speed, 0) + (miles ? " mph" : " km/h");
    }
  } else {
    line += "no GPS";
  }
  line += "   ";
  // The event count is written as a word for none and as singular for one.
  line += summary.events == 0 ? "no events" : summary.events == 1 ? "1 event" : std::to_string(summary.events) + " events";
  return line;
}
